/*
 * Computes the sideways shift of a frame row as a sum of sine waves, one for each shake added this
 * frame.
 */
#include "host/render/ScreenEffects.h"

#include <cmath>

namespace host {

float ShakeDistortion::rowOffset(float rowY, float width, float height) const {
  // A frame without height has no phase to compute; returning 0 avoids dividing by zero.
  if (height <= 0) return 0;
  float phase = rowY / height * (2.0f * kPi * kWavesPerScreen) + time * speed;
  return std::sin(phase) * kStrengthPerSize * size * width;
}

bool ScreenEffects::addShake(const ShakeDistortion& s) {
  if (shakeCount >= kMaxShakes) return false;
  shakes[shakeCount++] = s;
  return true;
}

float ScreenEffects::rowOffset(float rowY, float width, float height) const {
  float sum = 0;
  for (std::size_t i = 0; i < shakeCount; ++i) sum += shakes[i].rowOffset(rowY, width, height);
  return sum;
}

}  // namespace host
