#pragma once
// One on-screen touch control: calls its press operations when the first finger (or the mouse)
// takes it and its release operations when the last one lets go, so a press/release pair always
// completes even with two fingers on it. A run button also takes a finger that slides onto it
// and lets go of one that slides off (slideOn): the thumb rocks from left to right without
// lifting. While held it shows its pressed look: its picture darkened and a little smaller.
// Switching it off (a layout or a tutorial hiding it) releases it.
#include <vector>

#include "host/core/Fields.h"
#include "host/core/Math.h"
#include "host/ui/UiComponent.h"
#include "host/ui/UiEvents.h"

class TouchButton : public host::UiComponent, public host::IPointerHandler {
 public:
  std::vector<host::UiCall> onPress, onRelease;
  bool slideOn = false;
  host::Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  float pressedScale = 0.92f;

  template <class V>
  void fields(V& v) {
    v("onPress", onPress);
    v("onRelease", onRelease);
    v("slideOn", slideOn);
    v("pressedColor", pressedColor);
    v("pressedScale", pressedScale, host::FieldRange{0, 10});
  }

  TouchButton() : UiComponent(Kind::Other) {}
  TouchButton(const TouchButton& other);

  bool isHeld() const { return held_ != 0; }
  // Lets go of every finger at once, with the release operations (the controls are being hidden).
  void ReleaseAll();

  void Awake() override;
  void OnDisable() override;
  void OnPointerEnter(const host::PointerEvent& e) override;
  void OnPointerExit(const host::PointerEvent& e) override;
  void OnPointerDown(const host::PointerEvent& e) override;
  void OnPointerUp(const host::PointerEvent& e) override;

 private:
  void take(int pointerId);
  void letGo(int pointerId);
  void look(bool pressed);
  void run(const std::vector<host::UiCall>& calls);

  unsigned held_ = 0;  // one bit per pointer holding it
  host::Vec3 restScale_{1, 1, 1};
};
