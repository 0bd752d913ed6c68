#include "host/ui/CanvasGroup.h"

#include "host/core/Time.h"

namespace host {

void CanvasGroup::fade(float toAlpha, float seconds, bool ignoreTimeScale) {
  toAlpha = clamp01(toAlpha);
  if (!(seconds > 0)) {  // also a NaN duration: there is nothing to fade through
    alpha = toAlpha;
    fade_.running = false;
    return;
  }
  fade_.running = true;
  fade_.unscaled = ignoreTimeScale;
  fade_.from = clamp01(alpha);
  fade_.to = toAlpha;
  fade_.seconds = seconds;
  fade_.elapsed = 0;
}

void CanvasGroup::Update() {
  if (!fade_.running) return;
  fade_.elapsed += fade_.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
  float t = fade_.elapsed / fade_.seconds;
  // Frame times summed to the duration fall a rounding error short of it: that is the end too.
  if (t >= 1.0f - 1e-4f) {
    alpha = fade_.to;
    fade_.running = false;
    return;
  }
  alpha = fade_.from + (fade_.to - fade_.from) * t;
}

}  // namespace host
