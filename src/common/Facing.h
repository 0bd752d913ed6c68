#pragma once
// How the game's characters face: by the rotation about the vertical axis, 0° to the right and
// 180° to the left; anything nearer 0 than 180 counts as right. Turning sets the other one.
#include <cmath>

#include "host/core/Transform.h"

inline bool FacesRight(const host::Transform& t) {
  const float y = std::fmod(std::fabs(t.localEulerAngles().y), 360.0f);
  return y < 90 || y > 270;
}

inline void TurnAround(host::Transform& t) {
  host::Vec3 e = t.localEulerAngles();
  e.y = FacesRight(t) ? 180.0f : 0.0f;
  t.setLocalEulerAngles(e);
}
