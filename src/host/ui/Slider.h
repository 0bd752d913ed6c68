#pragma once
// A bar showing a value between minValue and maxValue (loading progress, a boss's health): the
// fill image's fillAmount follows the value's place in the range. Setting the value clamps it to
// the range (rounds it with wholeNumbers) and, when it changed, tells the data's onValueChanged
// operations (with the value as argument) and the listeners added by code.
#include <functional>
#include <vector>

#include "host/core/Fields.h"
#include "host/ui/UiComponent.h"
#include "host/ui/UiEvents.h"
#include "host/ui/UiImage.h"

namespace host {

class Slider : public UiComponent {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Ref<UiImage> fillImage;
  std::vector<UiCall> onValueChanged;
  template <class V>
  void fields(V& v) {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("value", value);
    v("wholeNumbers", wholeNumbers);
    v("fillImage", fillImage);
    v("onValueChanged", onValueChanged);
  }

  Slider() : UiComponent(Kind::Slider) {}
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;  // 0..1 across the range
  Listeners<float>::Id addListener(std::function<void(float)> fn) { return listeners_.add(std::move(fn)); }
  void removeListener(Listeners<float>::Id id) { listeners_.remove(id); }
  void removeAllListeners() { listeners_.clear(); }

  void Awake() override;
  // Keeps the value in range and the fill in step (the interface module calls it every frame, so
  // a value written straight into the field shows too).
  void sync();

 private:
  float clampToRange(float v) const;
  Listeners<float> listeners_;
};

}  // namespace host
