#pragma once
// The plain moving platform: it travels its waypoints (offsets from where it stands at start) back
// and forth, or round and round when `cyclic`, waiting `waitTime` at each, and carries whatever
// stands on it or is in its way. It runs from its first frame, in the per-frame step.
#include <vector>

#include "common/LayerMaskField.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "player/PassengerMovement.h"
#include "player/PlatformPath.h"
#include "common/RaycastController.h"

class PlatformController : public RaycastController {
 public:
  using PassengerMovement = ::PassengerMovement;

  LayerMaskField passengerMask;
  std::vector<host::Vec3> localWaypoints;
  float speed = 0;
  bool cyclic = false;
  float waitTime = 0;
  float easeAmount = 0;
  // Map data: a polyline's points in world units; they become localWaypoints (relative to the
  // platform, z 0) when the platform is created.
  std::vector<host::Vec2> points;

  template <class V>
  void fields(V& v) {
    RaycastController::fields(v);
    v("passengerMask", passengerMask);
    v("localWaypoints", localWaypoints);
    v("speed", speed, host::FieldRange{0, 1000});
    v("cyclic", cyclic);
    v("waitTime", waitTime, host::FieldRange{0, 3600});
    v("easeAmount", easeAmount, host::FieldRange{0, 100});
    v("points", points);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  const std::vector<host::Vec3>& GlobalWaypoints() const { return globalWaypoints; }
  // Whether the path was refused at start (fewer than two different waypoints).
  bool pathRefused() const { return pathRefused_; }
  const PassengerCarrier& passengers() const { return passengers_; }

 private:
  // This frame's displacement; `step` receives the path progress to commit if the platform moves.
  host::Vec3 CalculatePlatformMovement(platformpath::Step& step, bool& onPath);
  void Commit(const platformpath::Step& step);

  std::vector<host::Vec3> globalWaypoints;
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0;
  double nextMoveTime = 0;
  PassengerCarrier passengers_;
  bool pathRefused_ = false;
};
