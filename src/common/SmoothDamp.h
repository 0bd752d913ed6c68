#pragma once
// The walkers' speed change: a critically damped approach to `target` over about `smoothTime`
// seconds, without overshoot. `velocity` is the rate of change, kept by the caller between frames.
#include <algorithm>

inline float SmoothDampTo(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(smoothTime, 0.0001f);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float t = (velocity + omega * change) * dt;
  velocity = (velocity - omega * t) * k;
  float next = target + (change + t) * k;
  if ((target > current) == (next > target)) {
    next = target;
    velocity = 0;
  }
  return next;
}
