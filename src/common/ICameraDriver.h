#pragma once
// What the player, the attacks and the widgets ask of the level camera, so that they need not
// include the camera folder: the player drives the follow once per frame, right after its own
// move, and stops at the view's limits; hits and landings shake the view; a teleport covers it.
// The camera folder installs its driver when its components are registered (and when a follow
// camera or a cover wakes); without it nothing follows, shakes or covers.
#include "host/core/Math.h"

class ICameraDriver {
 public:
  virtual ~ICameraDriver() = default;

  // The driver installed, or nullptr.
  static ICameraDriver* Get() { return driver_; }
  static void Install(ICameraDriver* driver) { driver_ = driver; }

  // From now on the camera follows only when DoFollowPlayer is called.
  virtual void TakeManualControl() = 0;
  // One follow step of the level camera (nothing without one).
  virtual void DoFollowPlayer() = 0;
  // The level camera's current limits; false without a level camera.
  virtual bool Limits(host::Vec2& min, host::Vec2& max) const = 0;
  // One more shake of the main camera, side by side with any running (nothing without a camera).
  virtual void EarthQuakeShake(float duration, float speed, float size) = 0;
  // The scene's black cover fades in over `seconds` (a teleport hides the camera's jump); false
  // when the scene has no cover. UncoverView fades it out again, if it is still there.
  virtual bool CoverView(float seconds) = 0;
  virtual void UncoverView(float seconds) = 0;

 private:
  static inline ICameraDriver* driver_ = nullptr;
};
