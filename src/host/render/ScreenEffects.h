#pragma once
// Full-screen effects applied to the finished frame, set by the camera effects each frame.
//
// Drawing order: world draw list -> shake distortion -> black cover -> overlay (interface) draw list
// -> colour fade. So a shake moves the level but not the interface, the black cover hides the level
// behind the menus, and a scene-start fade covers everything.
//
// Shake distortion: every row of the frame is shifted sideways by a sine wave that runs down the
// screen and moves with time. Several shakes may run at once; their shifts add up.
#include <array>
#include <cstddef>

#include "host/core/Math.h"

namespace host {

struct ShakeDistortion {
  float time = 0;   // running time, seconds (the caller advances it and may wrap it)
  float speed = 15; // how fast the wave runs, radians of phase per second
  float size = 1;   // strength: the largest shift is 0.008 * size of the frame width

  static constexpr float kStrengthPerSize = 0.008f;
  static constexpr float kWavesPerScreen = 3.0f;  // sine periods from top to bottom

  // Sideways shift in pixels for a row at `rowY` (0 = top) of a frame `width` x `height`.
  float rowOffset(float rowY, float width, float height) const;
};

struct ScreenEffects {
  static constexpr std::size_t kMaxShakes = 8;

  std::array<ShakeDistortion, kMaxShakes> shakes{};
  std::size_t shakeCount = 0;
  Color fade = Color::clear();          // drawn over everything with its alpha
  Color blackCover = Color::clear();    // drawn over the level, under the interface

  // Adds a shake for this frame; beyond kMaxShakes the extra ones are dropped.
  bool addShake(const ShakeDistortion& s);
  void clearShakes() { shakeCount = 0; }
  bool shaking() const { return shakeCount > 0; }
  // Sum of all shakes' shifts for a row.
  float rowOffset(float rowY, float width, float height) const;
};

}  // namespace host
