#pragma once
// Switches a panel or widget on or off when the level data gave one; a missing link is no error.
#include "host/core/GameObject.h"

namespace ui {
inline void ShowObject(const host::Ref<host::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}
}  // namespace ui
