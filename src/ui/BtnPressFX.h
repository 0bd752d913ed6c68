#pragma once
// A pressed look for touch buttons: "holding" is true while a pointer is on the button.
#include "host/components/Animation.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiEvents.h"

class BtnPressFX : public host::Component, public host::IPointerHandler {
 public:
  host::Ref<host::AnimatorComponent> btnAnim;

  template <class V>
  void fields(V& v) {
    v("btnAnim", btnAnim);
  }

  void OnPointerEnter(const host::PointerEvent&) override {
    if (btnAnim) btnAnim->setBool("holding", true);
  }
  void OnPointerExit(const host::PointerEvent&) override {
    if (btnAnim) btnAnim->setBool("holding", false);
  }
};
