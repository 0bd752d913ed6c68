#pragma once
// The loading display shared by the menus: a background load reports 0.9 when its data is ready
// and it waits for the switch, so the bar shows progress / 0.9, and the text its whole percent.
#include <algorithm>
#include <cstdio>

#include "host/ui/Slider.h"
#include "host/ui/UiText.h"

namespace ui {
inline void ShowLoadProgress(float loadProgress, host::Slider* slider, host::UiText* text, char (&buffer)[8]) {
  constexpr float kLoadReadyProgress = 0.9f;
  const float progress = std::clamp(loadProgress / kLoadReadyProgress, 0.0f, 1.0f);
  if (slider) slider->setValue(progress);
  if (text) {
    std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(progress * 100));
    text->setText(buffer);
  }
}
}  // namespace ui
