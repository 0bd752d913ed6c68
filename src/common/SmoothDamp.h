#pragma once
// The critically damped approach the player, the enemies and the camera use for their speeds and
// view: `current` moves towards `target` over about `smoothTime` seconds without ever passing it;
// `velocity` is the approach's own state, kept by the caller between steps. A smoothing time under
// 0.0001 s counts as 0.0001 s.
#include <algorithm>

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(smoothTime, 0.0001f);
  // The spring's decay e^-x, by a rational approximation that stays stable for long steps.
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float t = (velocity + omega * change) * dt;
  velocity = (velocity - omega * t) * k;
  float next = target + (change + t) * k;
  if ((target > current) == (next > target)) {  // passed the target
    next = target;
    velocity = 0;
  }
  return next;
}
