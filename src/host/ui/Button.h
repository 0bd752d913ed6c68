#pragma once
// A push button: a pointer that goes down and comes up on it clicks it. The click runs the
// operations named in data (onClick) and then the listeners added by code. While a pointer holds
// it the target picture (its own UiImage unless targetGraphic names another) takes pressedColor;
// while it cannot be used (interactable off, or an opacity group above says so) disabledColor.
// Touch-control buttons that act on press and release use their own pointer handlers (or a
// PointerTrigger) next to it; interactable affects only the Button itself.
#include <functional>
#include <vector>

#include "host/core/Fields.h"
#include "host/ui/UiComponent.h"
#include "host/ui/UiEvents.h"
#include "host/ui/UiGraphic.h"

namespace host {

class Button : public UiComponent, public IPointerHandler {
 public:
  bool interactable = true;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<UiGraphic> targetGraphic;
  std::vector<UiCall> onClick;
  template <class V>
  void fields(V& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("targetGraphic", targetGraphic);
    v("onClick", onClick);
  }

  Button() : UiComponent(Kind::Button) {}
  Listeners<>::Id addListener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
  void removeListener(Listeners<>::Id id) { listeners_.remove(id); }
  void removeAllListeners() { listeners_.clear(); }
  // Clicks it from code (a keyboard shortcut for a touch button); nothing when it cannot be used.
  void click();
  bool isPressed() const;  // a pointer that went down on it is over it now
  // Usable: interactable here and in every opacity group above (as of the last frame drawn).
  bool usable() const { return interactable && groupInteractable_; }

  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnDisable() override;

  // The interface module's side: the groups' verdict and the look for this frame.
  void setGroupInteractable(bool value) { groupInteractable_ = value; }
  Color currentTint() const;

 private:
  static unsigned bit(int pointerId);
  Listeners<> listeners_;
  struct Pointers {  // which pointers pressed it and which are over it, one bit each
    unsigned pressed = 0, inside = 0;
    Pointers() = default;
    Pointers(const Pointers&) {}  // a copy starts untouched
    Pointers& operator=(const Pointers&) { return *this; }
  } pointers_;
  bool groupInteractable_ = true;
};

}  // namespace host
