#pragma once
// The god-mode button with the stored charges: shown while a charge is stored; the button or the
// god key spends one and starts god mode, unless god mode already runs.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"
#include "player/KeyBindings.h"

class GodActiveUI : public host::Component {
 public:
  host::Ref<host::UiText> godLeftTxt;
  host::Ref<host::GameObject> godBtn;

  template <class V>
  void fields(V& v) {
    v("godLeftTxt", godLeftTxt);
    v("godBtn", godBtn);
  }

  void Update() override;
  void Active();

  static void operations(host::OpTable<GodActiveUI>& t);

 private:
  KeyBindings keys_;
  char digits_[12] = {};
};
