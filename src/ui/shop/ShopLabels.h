#pragma once
// Labels of the shop that are refreshed every frame: a text is written only
// when it changes, so a shop standing open allocates nothing and lays out
// nothing new.
#include <cstdio>
#include <string_view>

#include "host/ui/UiText.h"

namespace ui::shop {

inline void SetLabel(host::UiText* label, std::string_view value) {
  if (label && label->text != value) label->setText(value);
}

// Writes the prefix and the number into `buffer` and the result into the label,
// when it changed.
template <size_t N>
void SetNumberLabel(host::UiText* label, char (&buffer)[N], const char* prefix, long long value) {
  if (!label) return;
  std::snprintf(buffer, N, "%s%lld", prefix, value);
  SetLabel(label, buffer);
}

}  // namespace ui::shop
