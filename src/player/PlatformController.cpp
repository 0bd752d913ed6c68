#include "player/PlatformController.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/Time.h"

using namespace host;

void PlatformController::Awake() {
  RaycastController::Awake();
  platformpath::TakeMapPoints(points, localWaypoints, transform().position());
}

void PlatformController::Start() {
  RaycastController::Start();
  pathRefused_ = !platformpath::BuildGlobal(localWaypoints, transform().position(), globalWaypoints,
                                            type().name + " on '" + gameObject()->path() + "'");
}

Vec3 PlatformController::CalculatePlatformMovement(platformpath::Step& step, bool& onPath) {
  onPath = false;
  if (pathRefused_ || Time::time() < nextMoveTime) return {};
  step = platformpath::Advance(globalWaypoints, fromWaypointIndex, percentBetweenWaypoints,
                               Time::deltaTime() * speed, easeAmount);
  onPath = true;
  return step.position - transform().position();
}

void PlatformController::Commit(const platformpath::Step& step) {
  fromWaypointIndex = step.from;
  percentBetweenWaypoints = step.percent;
  if (!step.arrived) return;
  const int n = static_cast<int>(globalWaypoints.size());
  percentBetweenWaypoints = 0;
  ++fromWaypointIndex;
  if (!cyclic && fromWaypointIndex >= n - 1) {
    fromWaypointIndex = 0;
    std::reverse(globalWaypoints.begin(), globalWaypoints.end());
  }
  nextMoveTime = Time::time() + waitTime;
}

void PlatformController::Update() {
  if (!boxcollider) return;  // reported when the object was created
  UpdateRaycastOrigins();
  platformpath::Step step;
  bool onPath = false;
  const Vec3 v = CalculatePlatformMovement(step, onPath);
  passengers_.CalculatePassengerMovement(*this, passengerMask, v);
  // A pushed passenger that terrain stopped would end up inside the platform: hold this frame.
  if (!passengers_.MovePassengers(true)) return;
  transform().translate(v);
  passengers_.MovePassengers(false);
  if (onPath) Commit(step);
}
