#include "player/PlatformControllerNEW.h"

#include <algorithm>
#include <cmath>

#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"

using namespace host;

// Rules of this platform that are the game's own choice:
// - A frame's travel is worked out on a copy of the path state and committed only when the
//   platform really moves. A platform held by `isStop`, an unridden `moveWhenPlayer` platform, or
//   one whose push terrain stopped, therefore neither creeps up on a waypoint, nor reverses, sounds
//   or starts a wait while it stands.
// - Running a path once ends with the platform component switched off, not its object: the
//   platform stays drawn and solid where it stopped, with its rider on it.

namespace {
// The path line is drawn just behind the map's first tile layer (whose order is -100).
constexpr int kPathLineOrder = -101;
constexpr float kLookPauseAfterReversal = 0.1f;  // seconds
}  // namespace

void PlatformControllerNEW::Awake() {
  RaycastController::Awake();
  platformpath::TakeMapPoints(points, localWaypoints, transform().position());
}

void PlatformControllerNEW::Start() {
  RaycastController::Start();
  SetUpWaypoints();
  baseAngle_ = transform().localEulerAngles().z;
  if (GameObject* t = followTarget.get(); t && keepFollowOffset)
    followOffset_ = transform().position() - t->transform().position();
  if (drawLine) DrawPathLine();
  // Held until released; a release after no delay still comes from the scheduler, as any other.
  isStop = true;
  invoke("Play", delayStart);
}

void PlatformControllerNEW::SetUpWaypoints() {
  allowMoving_ = autoMove;
  if (GameObject* paths = Paths.get()) {
    objectLocalWaypoints.clear();
    for (GameObject* child : paths->children())
      if (child->activeInHierarchy()) objectLocalWaypoints.emplace_back(child);
  }
  size_t markers = 0;
  for (const auto& m : objectLocalWaypoints) markers += m.get() ? 1 : 0;
  if (markers >= 2) {
    localWaypoints.clear();
    for (const auto& m : objectLocalWaypoints)
      if (GameObject* o = m.get()) localWaypoints.push_back(o->transform().localPosition());
  }
  const std::string who = type().name + " on '" + gameObject()->path() + "'";
  if (followTarget.isSet()) {
    // A follower needs no path of its own.
    globalWaypoints.clear();
    for (const Vec3& w : localWaypoints) globalWaypoints.push_back(w + transform().position());
    pathRefused_ = !platformpath::IsUsable(globalWaypoints);
  } else {
    pathRefused_ = !platformpath::BuildGlobal(localWaypoints, transform().position(), globalWaypoints, who);
  }
}

void PlatformControllerNEW::Play() {
  if (isManualControl) return;
  isStop = false;
  nextMoveTime = Time::time() + waitTime;
}

PlatformControllerNEW::State PlatformControllerNEW::state() const {
  if (isFinishedWays_) return State::Finished;
  if (isStop || !allowMoving_) return State::Held;
  if (Time::time() < nextMoveTime) return State::Waiting;
  return State::Moving;
}

Vec3 PlatformControllerNEW::CalculatePlatformMovement(platformpath::Step& step, bool& onPath) {
  onPath = false;
  if (followTarget.isSet()) {
    GameObject* t = followTarget.get();  // gone: the platform stays where it is
    return t ? t->transform().position() + followOffset_ - transform().position() : Vec3{};
  }
  if (pathRefused_ || Time::time() < nextMoveTime) return {};
  step = platformpath::Advance(globalWaypoints, fromWaypointIndex, percentBetweenWaypoints,
                               Time::deltaTime() * speed, easeAmount);
  fromWaypointIndex = step.from;
  toWaypointIndex = step.to;
  onPath = true;
  return step.position - transform().position();
}

void PlatformControllerNEW::Commit(const platformpath::Step& step) {
  percentBetweenWaypoints = step.percent;
  if (!step.arrived) return;
  const int n = static_cast<int>(globalWaypoints.size());
  percentBetweenWaypoints = 0;
  ++fromWaypointIndex;
  if (!isLoop && fromWaypointIndex >= n - 1) {
    isFinishedWays_ = true;
    setEnabled(false);  // this frame's move stands; nothing restarts the platform
  } else if (!cyclic && fromWaypointIndex >= n - 1) {
    if (AudioSource* a = ASource.get(); a && !soundEndPoint.empty()) a->playOneShot(soundEndPoint, 1);
    fromWaypointIndex = 0;
    std::reverse(globalWaypoints.begin(), globalWaypoints.end());
    lookTempStop = true;
    isReverseMoving = !isReverseMoving;
    invoke("AllowLookAgain", kLookPauseAfterReversal);
  }
  nextMoveTime = Time::time() + waitTime;
}

void PlatformControllerNEW::LateUpdate() {
  if (!allowMoving_ || !boxcollider) return;
  UpdateRaycastOrigins();
  oldPercent = percentBetweenWaypoints;  // what a platform that stands keeps: Commit is skipped
  platformpath::Step step;
  bool onPath = false;
  const Vec3 v = CalculatePlatformMovement(step, onPath);
  isStanding_ = passengers_.CalculatePassengerMovement(*this, passengerMask, v);
  if ((!moveWhenPlayer || isStanding_) && !isStop) {
    // A pushed passenger that terrain stopped would end up inside the platform: hold this frame.
    if (passengers_.MovePassengers(true)) {
      transform().translate(v);
      passengers_.MovePassengers(false);
      if (onPath) Commit(step);
    }
  }
  if (lookAtNextPoint) Look();
}

void PlatformControllerNEW::Look() {
  const int n = static_cast<int>(globalWaypoints.size());
  if (lookTempStop) return;
  if (toWaypointIndex < 0 || toWaypointIndex >= n || fromWaypointIndex < 0 || fromWaypointIndex >= n) return;
  const Vec3 a = globalWaypoints[static_cast<size_t>(fromWaypointIndex)];
  const Vec3 b = globalWaypoints[static_cast<size_t>(toWaypointIndex)];
  if (a == b) return;
  const Vec3 d = b - a;
  const float travel = std::atan2(d.y, d.x) * kRad2Deg + (isReverseMoving ? 180.0f : 0.0f);
  baseAngle_ += (travel - baseAngle_) * clamp01(speedLook);
  const Vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x, e.y, baseAngle_ + lookAtOffset});
}

void PlatformControllerNEW::DrawPathLine() {
  // A sibling of the platform, so that it stays where it was drawn while the platform moves.
  GameObject* line = Engine::instance().createObject(gameObject()->name() + " Path", gameObject()->parent());
  const Vec3 at = transform().position();
  std::vector<Vec3> corners;
  for (const Vec3& w : localWaypoints) corners.push_back(w + at + Vec3{0, 0, offsetLineZ});
  if (lineMat.empty() || lineWidth <= 0) {
    auto* r = line->addComponent<LineRenderer>();
    r->width = lineWidth;
    r->color = Color{0.38f, 0.4f, 0.5f, 1};  // the palette's slate
    r->sortingOrder = kPathLineOrder;
    r->positions = std::move(corners);
    return;
  }
  // The chain: links of the line's material laid end to end along each segment, each link twice
  // as long as the line is wide (as the picture is drawn).
  const float linkLength = 2 * lineWidth;
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec3 a = corners[i - 1], b = corners[i];
    const float length = (b - a).length();
    if (length <= 0) continue;
    const int links = std::max(1, static_cast<int>(std::lround(length / linkLength)));
    const float angle = std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg;
    for (int k = 0; k < links; ++k) {
      GameObject* link = Engine::instance().createObject("Link", line);
      link->transform().setPosition(a + (b - a) * ((static_cast<float>(k) + 0.5f) / static_cast<float>(links)));
      link->transform().setLocalEulerAngles({0, 0, angle});
      auto* s = link->addComponent<SpriteRenderer>();
      s->setSprite(lineMat);
      s->size = {length / static_cast<float>(links), lineWidth};
      s->sortingOrder = kPathLineOrder;
    }
  }
}
