#pragma once
// The moving platform the levels use. Besides the plain platform's travel it takes its waypoints
// from marker objects (the active children of `Paths`, or `objectLocalWaypoints`), waits
// `delayStart` before it is released, holds while `isStop` (the game-flow stop-moving events, or a
// hit switch under `isManualControl`), can move only while ridden (`moveWhenPlayer`), run its path
// once (`isLoop` false), follow another object, turn to face its travel (`lookAtNextPoint`), sound
// `soundEndPoint` at the end of its path and show its path as a chain line. It moves in the
// late-frame step.
#include <string>
#include <vector>

#include "common/IListener.h"
#include "common/IWatchable.h"
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "player/PassengerMovement.h"
#include "player/PlatformPath.h"
#include "common/RaycastController.h"

class PlatformControllerNEW : public RaycastController, public IListener, public IWatchable {
 public:
  using PassengerMovement = ::PassengerMovement;

  // What a check from outside reads (--watch NAME gives it as NAME.state).
  enum class State { Held = 0, Waiting = 1, Moving = 2, Finished = 3 };

  bool moveWhenPlayer = false;
  bool autoMove = true;
  bool isLoop = true;
  bool lookAtNextPoint = false;
  float lookAtOffset = 0;
  float speedLook = 1;
  host::Ref<host::GameObject> followTarget;
  // The game's addition: keep the distance the platform had from `followTarget` at start
  // instead of moving onto the target (a platform placed beside the one it follows).
  bool keepFollowOffset = false;
  float delayStart = 0;
  LayerMaskField passengerMask;
  host::Ref<host::GameObject> Paths;
  std::vector<host::Ref<host::GameObject>> objectLocalWaypoints;
  std::vector<host::Vec3> localWaypoints;
  float speed = 3;
  bool cyclic = false;
  float waitTime = 1;
  float easeAmount = 0;
  host::AudioClip soundEndPoint;
  host::Ref<host::AudioSource> ASource;
  bool drawLine = false;
  float lineWidth = 0.2f;
  std::string lineMat;  // the picture of one link of the path line, laid along it
  float offsetLineZ = -1;
  bool isStop = true;
  bool isManualControl = false;
  // Map data: a polyline's points in world units; they become localWaypoints (relative to the
  // platform, z 0) when the platform is created.
  std::vector<host::Vec2> points;

  template <class V>
  void fields(V& v) {
    RaycastController::fields(v);
    v("moveWhenPlayer", moveWhenPlayer);
    v("autoMove", autoMove);
    v("isLoop", isLoop);
    v("lookAtNextPoint", lookAtNextPoint);
    v("lookAtOffset", lookAtOffset, host::FieldRange{-3600, 3600});
    v("speedLook", speedLook, host::FieldRange{0, 1});
    v("followTarget", followTarget);
    v("keepFollowOffset", keepFollowOffset);
    v("delayStart", delayStart, host::FieldRange{0, 3600});
    v("passengerMask", passengerMask);
    v("Paths", Paths);
    v("objectLocalWaypoints", objectLocalWaypoints);
    v("localWaypoints", localWaypoints);
    v("speed", speed, host::FieldRange{0, 1000});
    v("cyclic", cyclic);
    v("waitTime", waitTime, host::FieldRange{0, 3600});
    v("easeAmount", easeAmount, host::FieldRange{0, 100});
    v("soundEndPoint", soundEndPoint);
    v("ASource", ASource);
    v("drawLine", drawLine);
    v("lineWidth", lineWidth, host::FieldRange{0, 10});
    v("lineMat", lineMat);
    v("offsetLineZ", offsetLineZ, host::FieldRange{-100, 100});
    v("isStop", isStop);
    v("isManualControl", isManualControl);
    v("points", points);
  }
  static void operations(host::OpTable<PlatformControllerNEW>& t) {
    t("Play", &PlatformControllerNEW::Play);
    t("AllowLookAgain", &PlatformControllerNEW::AllowLookAgain);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // The facing step: turns the platform towards its current segment.
  void Look();

  bool isFinishedWays() const { return isFinishedWays_; }
  void setIsFinishedWays(bool v) { isFinishedWays_ = v; }
  bool allowMoving() const { return allowMoving_; }
  void setAllowMoving(bool v) { allowMoving_ = v; }

  State state() const;
  double WatchState() const override { return static_cast<double>(static_cast<int>(state())); }
  bool isStanding() const { return isStanding_; }
  bool pathRefused() const { return pathRefused_; }
  const std::vector<host::Vec3>& GlobalWaypoints() const { return globalWaypoints; }
  const PassengerCarrier& passengers() const { return passengers_; }

  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }

 private:
  void Play();
  void AllowLookAgain() { lookTempStop = false; }
  void SetUpWaypoints();
  void DrawPathLine();
  // This frame's displacement; `step` receives the path progress to commit if the platform moves.
  host::Vec3 CalculatePlatformMovement(platformpath::Step& step, bool& onPath);
  void Commit(const platformpath::Step& step);

  bool isReverseMoving = false;
  bool isStanding_ = false;
  std::vector<host::Vec3> globalWaypoints;
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0;
  double nextMoveTime = 0;
  bool isFinishedWays_ = false;
  bool allowMoving_ = true;
  PassengerCarrier passengers_;
  float oldPercent = 0;
  int toWaypointIndex = 0;
  bool lookTempStop = false;
  // The facing angle without `lookAtOffset`: blended towards the travel direction each frame, so
  // the offset and the reversal's half turn are never added on top of themselves.
  float baseAngle_ = 0;
  host::Vec3 followOffset_;
  bool pathRefused_ = false;
};
