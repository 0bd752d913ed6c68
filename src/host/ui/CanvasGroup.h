#pragma once
// An opacity group: its alpha multiplies into the pictures and texts of its object and everything
// below it; interactable = false stops pointer events for everything below (the widgets still
// cover what lies under them); blocksRaycasts = false lets touches pass through to what is under
// the group's widgets. Groups nest: alphas multiply, the flags must hold at every level.
#include "host/core/Fields.h"
#include "host/ui/UiComponent.h"

namespace host {

class CanvasGroup : public UiComponent {
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  template <class V>
  void fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }

  CanvasGroup() : UiComponent(Kind::Group) {}

  // Moves alpha from its current value to `toAlpha` over `seconds` of game time (scaled: a pause
  // holds the fade) or of real time (`ignoreTimeScale`). Zero seconds sets it at once. A new fade
  // replaces a running one; the fade waits while the object is inactive.
  void fade(float toAlpha, float seconds, bool ignoreTimeScale = false);
  void stopFade() { fade_.running = false; }
  bool isFading() const { return fade_.running; }

  void Update() override;

 private:
  struct Fade {
    bool running = false;
    bool unscaled = false;
    float from = 0, to = 0, seconds = 0, elapsed = 0;
  } fade_;
};

}  // namespace host
