#pragma once
// The game-over panel: the attempt count and the retry button.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"


class Menu_Gameover : public host::Component {
 public:
  host::Ref<host::UiText> attemptTxt;

  template <class V>
  void fields(V& v) {
    v("attemptTxt", attemptTxt);
  }

  void OnEnable() override;
  // Restarts the level through the game manager.
  void TryAgain();

  static void operations(host::OpTable<Menu_Gameover>& t);
};
