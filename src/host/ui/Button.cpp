/*
 * Keeps one bit per pointer for "went down here" and "is over it now"; the button looks pressed
 * while some pointer has both. Clicks from pointers and from code meet in click(), which checks
 * usability.
 */
#include "host/ui/Button.h"

#include "host/core/GameObject.h"

namespace host {

// Pointer 3 gives 1 << 3 = 8; ids outside 0..31 give 0 and so never show as pressed.
unsigned Button::bit(int pointerId) {
  return pointerId >= 0 && pointerId < 32 ? 1u << static_cast<unsigned>(pointerId) : 0u;
}

bool Button::isPressed() const { return (pointers_.pressed & pointers_.inside) != 0; }

Color Button::currentTint() const {
  if (!usable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

void Button::OnPointerEnter(const PointerEvent& e) { pointers_.inside |= bit(e.pointerId); }
void Button::OnPointerExit(const PointerEvent& e) { pointers_.inside &= ~bit(e.pointerId); }
void Button::OnPointerDown(const PointerEvent& e) { pointers_.pressed |= bit(e.pointerId); }
void Button::OnPointerUp(const PointerEvent& e) { pointers_.pressed &= ~bit(e.pointerId); }
void Button::OnPointerClick(const PointerEvent&) { click(); }

void Button::click() {
  if (!usable()) return;
  for (size_t i = 0; i < onClick.size(); ++i)
    Engine::guarded("Button click", this, [&] { onClick[i].invoke(*this); });
  listeners_.call(*this);
}

void Button::OnDisable() {
  // Without this, a button disabled under a finger could still count as pressed once enabled
  // again.
  pointers_.pressed = pointers_.inside = 0;
  // Nothing draws the look of a switched-off button: leave its picture plain.
  UiGraphic* g = targetGraphic.get();
  if (!g) g = getComponent<UiGraphic>();
  if (g) g->setStateTint(Color::white());
}

}  // namespace host
