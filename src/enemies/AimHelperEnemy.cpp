#include "enemies/AimHelperEnemy.h"

#include <cmath>

float AimHelperEnemy::Aim(host::Vec2 from, host::Vec2 to, bool isFacingRight) {
  host::Vec2 d = to + host::Vec2{0, offsetTargetY} - from;
  const float length = d.length();
  // On the target itself there is nothing to aim at: straight ahead.
  if (length < 1e-6f) d = {isFacingRight ? 1.0f : -1.0f, 0};
  shootAngle = std::atan2(d.y, d.x) * 57.29578f;
  return shootAngle;
}
