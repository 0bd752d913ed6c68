#pragma once
// The start screen's texts: the level number and the attempts so far, or a test-play notice when
// the level scene was started directly.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"


class Menu_StartScreen : public host::Component {
 public:
  host::Ref<host::UiText> attempts;
  host::Ref<host::UiText> worldTxt;

  template <class V>
  void fields(V& v) {
    v("attempts", attempts);
    v("worldTxt", worldTxt);
  }

  void Start() override;
};
