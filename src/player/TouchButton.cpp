/*
 * Tracks which pointers hold the button as bits of one mask and runs the press and release
 * operations only when that mask leaves or returns to zero. Down and, with slideOn, enter lead to
 * take; up and exit lead to letGo.
 */
#include "player/TouchButton.h"

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/ui/UiGraphic.h"

namespace {
// Pointer 3 gives 8. An id outside 0 to 31 gives 0, which take and letGo both ignore.
unsigned bit(int pointerId) { return pointerId >= 0 && pointerId < 32 ? 1u << static_cast<unsigned>(pointerId) : 0u; }
}  // namespace

TouchButton::TouchButton(const TouchButton& other)
    : UiComponent(other),
      IPointerHandler(other),
      onPress(other.onPress),
      onRelease(other.onRelease),
      slideOn(other.slideOn),
      pressedColor(other.pressedColor),
      pressedScale(other.pressedScale) {}  // a copy starts untouched

// The pressed look scales from this size, so it must be read before the first press.
void TouchButton::Awake() { restScale_ = transform().localScale(); }

void TouchButton::OnDisable() { ReleaseAll(); }

void TouchButton::ReleaseAll() {
  if (!held_) return;
  // Cleared before the operations run, so a release operation that disables this button does not
  // release it twice.
  held_ = 0;
  look(false);
  run(onRelease);
}

void TouchButton::OnPointerEnter(const host::PointerEvent& e) {
  if (slideOn) take(e.pointerId);
}

void TouchButton::OnPointerExit(const host::PointerEvent& e) {
  if (slideOn) letGo(e.pointerId);
}

void TouchButton::OnPointerDown(const host::PointerEvent& e) { take(e.pointerId); }
void TouchButton::OnPointerUp(const host::PointerEvent& e) { letGo(e.pointerId); }

void TouchButton::take(int pointerId) {
  const unsigned b = bit(pointerId);
  // A finger that both enters and presses arrives twice; the second call stops here.
  if (!b || (held_ & b)) return;
  const bool first = held_ == 0;
  held_ |= b;
  if (!first) return;
  look(true);
  run(onPress);
}

void TouchButton::letGo(int pointerId) {
  const unsigned b = bit(pointerId);
  if (!(held_ & b)) return;
  held_ &= ~b;
  // With pointers 0 and 1 down the mask is 3; lifting 0 leaves 2 and the button stays pressed,
  // lifting 1 leaves 0 and releases it.
  if (held_) return;
  look(false);
  run(onRelease);
}

void TouchButton::look(bool pressed) {
  if (auto* g = getComponent<host::UiGraphic>()) g->setStateTint(pressed ? pressedColor : host::Color::white());
  transform().setLocalScale(pressed ? restScale_ * pressedScale : restScale_);
}

void TouchButton::run(const std::vector<host::UiCall>& calls) {
  for (size_t i = 0; i < calls.size(); ++i)
    host::Engine::guarded("TouchButton", this, [&] { calls[i].invoke(*this); });
}
