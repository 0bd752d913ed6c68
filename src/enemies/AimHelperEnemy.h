#pragma once
// The aim of an enemy's shot: the angle, in degrees, from one point to another a little above it.
#include "host/core/Math.h"

struct AimHelperEnemy {
  static inline float offsetTargetY = 0;  // units added to the target's height
  static inline float shootAngle = 0;     // the last angle found

  static float Aim(host::Vec2 from, host::Vec2 to, bool isFacingRight);
};
