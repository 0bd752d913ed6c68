/*
 * Keeps a slider's value within its bounds, mirrors it into the fill image and reports changes.
 * Both setters go through clampToRange and then sync; setValue adds the notifications.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace host {

float Slider::clampToRange(float v) const {
  // The bounds may come in either order, while std::clamp needs lo <= hi.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!(v == v)) v = lo;  // NaN
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Reversed bounds work too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return clamp01((clampToRange(value) - minValue) / (maxValue - minValue));
}

void Slider::sync() {
  value = clampToRange(value);
  if (UiImage* fill = fillImage.get()) {
    // A fill picture without a fill method would always look full.
    if (fill->fillMethod == UiImage::FillMethod::None) fill->fillMethod = UiImage::FillMethod::Horizontal;
    fill->fillAmount = normalizedValue();
  }
}

void Slider::Awake() { sync(); }

void Slider::setValueWithoutNotify(float v) {
  value = clampToRange(v);
  sync();
}

void Slider::setValue(float v) {
  // Clamped first, so pulling an out-of-range field back to its bound is not a change by itself.
  float before = clampToRange(value);
  setValueWithoutNotify(v);
  if (value == before) return;
  OpArg arg = OpArg::of(value);
  for (size_t i = 0; i < onValueChanged.size(); ++i)
    Engine::guarded("Slider value change", this, [&] { onValueChanged[i].invoke(*this, &arg); });
  listeners_.call(*this, value);
}

}  // namespace host
