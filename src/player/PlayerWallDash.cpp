// The player on walls and in the dash: the wall check and slide of the late frame, the three wall
// jumps, and the dash (Dogge) with its step, its end against a wall and its damage sweep.
#include <algorithm>
#include <cmath>

#include "common/ICameraDriver.h"
#include "common/ICanTakeDamage.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/TypeInfo.h"
#include "player/GhostSprite.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kWallProbeLength = 0.5f;    // units beyond the probe points that count as a wall
constexpr float kLetGoRearm = 0.2f;         // s before a wall let go of can be grabbed again
constexpr float kClimbRearm = 0.35f;        // s after a climbing wall jump
constexpr float kJumpOffRearm = 0.1f;       // s after a jump off with no input
constexpr float kLeapRearm = 0.05f;         // s after a leap
constexpr float kDashRearm = 0.1f;          // s after a dash away from a wall
constexpr float kMinDashPower = 5;          // energy a dash needs to start
constexpr float kMinSweepWidth = 1e-3f;     // units; a narrower sweep is no sweep (the box would be degenerate)
constexpr float kDashReach = 0.1f;          // units past the leading edge a stopped dash strikes
constexpr float kSkin = RaycastController::skinWidth;
}  // namespace

// ---------------------------------------------------------------------------------- the wall

bool Player::IsNeverWall(const GameObject* object) const {
  // Bridges and the pushable gravity objects are walked on and pushed, never slid down. They are
  // told apart by their registered names so the player does not depend on the level objects.
  // Remembered per object, so standing on a map's ground (thousands of colliders) costs no scan.
  for (const char* name : {"Bridge", "SimpleGravityObject"})
    if (const TypeInfo* type = ComponentRegistry::find(name); type && object->getComponentOfType(*type)) return true;
  return false;
}

void Player::StopWallLoop() {
  if (AudioSource* loop = soundFx.get(); loop && loop->isPlaying()) loop->stop();
}

void Player::CheckWall() {
  wallSliding = false;
  if (isDogging_) return;
  const Controller2D::CollisionInfo& hits = controller->collisions;
  // Before the first blocking hit there is no object at all: nothing to refuse.
  if (const GameObject* touched = hits.ClosestHit.gameObject(); touched && IsNeverWall(touched)) return;
  if (!allowCheckWall) return;

  SlideOnWall(hits);

  // No wall on the side the controller last moved towards: everything is armed again.
  if ((!hits.left && hits.faceDir == -1) || (!hits.right && hits.faceDir == 1)) {
    allowCheckWall = true;
    firstContactWall = true;
    wallSliding = false;
  }
}

// One frame at a wall: which side it is on, whether the hero clings to it (facing it, pressing
// towards it or grabbing the next one, falling, both probes on the wall) and how fast it slides.
void Player::SlideOnWall(const Controller2D::CollisionInfo& hits) {
  if (hits.left)
    wallDirX = -1;
  else if (hits.right)
    wallDirX = 1;
  else {
    wallDirX = 0;
    StopWallLoop();
    return;
  }

  if (timeToWallUnstick <= 0) {
    const bool facingIt = (hits.left && !isFacingRight) || (hits.right && isFacingRight);
    const bool pressingOrGrabbing = allowGrapNextWall || input.x == static_cast<float>(wallDirX);
    if (!allowSlideWall || !facingIt || !pressingOrGrabbing || hits.below || velocity.y >= 0 || !firstContactWall) {
      StopWallLoop();
      return;
    }
  }

  // Both probes must find the wall: a corner or a low step is not something to cling to.
  const Vec2 dir{static_cast<float>(wallDirX), 0};
  const Vec2 centre = transform().position();
  const Vec2 up = checkWallUp ? Vec2(checkWallUp->transform().position()) : centre + Vec2{0, 1.1f};
  const Vec2 down = checkWallDown ? Vec2(checkWallDown->transform().position()) : centre + Vec2{0, 0.3f};
  if (!Physics2D::Raycast(up, dir, kWallProbeLength, wallLayer) ||
      !Physics2D::Raycast(down, dir, kWallProbeLength, wallLayer)) {
    allowCheckWall = true;
    firstContactWall = true;
    wallSliding = false;
    timeToWallUnstick = 0;
    return;
  }

  firstContactWall = false;
  wallSliding = true;
  if (AudioSource* loop = soundFx.get(); loop && !loop->isPlaying()) loop->play();

  if (timeToWallUnstick <= 0) {
    timeToWallUnstick = wallStickTime;  // the first frame on the wall brakes nothing yet
    return;
  }
  velocityXSmoothing = 0;
  float limit;
  if (input.x == static_cast<float>(wallDirX)) {
    timeToWallUnstick = wallStickTime;
    limit = wallSlideSpeedHold;
  } else if (input.x != 0) {
    timeToWallUnstick = wallStickTime;
    limit = wallSlideSpeedLookOtherSide;
  } else {
    timeToWallUnstick -= Time::deltaTime();
    if (timeToWallUnstick <= 0) {
      // Let go: turn away from the wall and fall; the wall can be grabbed again shortly.
      wallSliding = false;
      invoke("AllowCheckWall", kLetGoRearm);
      Flip();
    }
    limit = wallSlideSpeedNoHold;
  }
  if (velocity.y < -limit) velocity.y = -limit;
}

void Player::AllowCheckWall() {
  allowCheckWall = true;
  firstContactWall = true;
}

void Player::WallJump() {
  wallSliding = false;
  allowCheckWall = false;
  numberOfJumpLeft = 0;
  timeToWallUnstick = 0;
  const float away = static_cast<float>(-wallDirX);
  if (input.x == static_cast<float>(wallDirX) && wallSlideJumpUp) {
    // Climbing: a small push away and high up; the player keeps facing the wall.
    velocity = {wallJumpClimb.x * away, wallJumpClimb.y, 0};
    invoke("AllowCheckWall", kClimbRearm);
  } else if (input.x == 0) {
    velocity = {wallJumpOff.x * away, wallJumpOff.y, 0};
    Flip();
    invoke("AllowCheckWall", kJumpOffRearm);
  } else {
    velocity = {wallLeap.x * away, wallLeap.y, 0};
    Flip();
    allowGrapNextWall = true;  // the wall on the far side is grabbed without pressing into it
    invoke("AllowCheckWall", kLeapRearm);
  }
  SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
}

// ---------------------------------------------------------------------------------- the dash

void Player::SetGhost(bool on) {
  if (GhostSprite* ghost = ghostSprite.get()) ghost->allowGhost = on;
}

void Player::Dogge(bool /*isDoublePress*/) {
  // A dead, finished, teleporting, paused or frozen player does not dash.
  if (!isPlaying_ || isFrozen_ || !controller) return;
  if (isDogging_) return;
  if (wallSliding && (input.x == 0 || input.x == static_cast<float>(wallDirX))) return;
  if (input.y == -1) return;

  doggeDirection = input.x != 0 ? input : Vec2{isFacingRight ? 1.0f : -1.0f, 0};
  if (doggePowerBar < kMinDashPower) return;

  const Controller2D::CollisionInfo& hits = controller->collisions;
  // Already against a wall on that side: the dash starts and the next late step ends it there.
  if ((doggeDirection.x > 0 && hits.right) || (doggeDirection.x < 0 && hits.left)) StopDogge();

  SoundManager::PlaySfx(soundDogge);
  allowGrapNextWall = true;
  isDogging_ = true;

  if (wallSliding) {
    wallSliding = false;
    allowCheckWall = false;
    timeToWallUnstick = 0;
    invoke("AllowCheckWall", kDashRearm);
  }
  // A dash leaves a hiding place.
  if (hidingZoneLayer_ >= 0 && gameObject()->layer() == hidingZoneLayer_ && playerLayer_ >= 0)
    gameObject()->setLayer(playerLayer_);
  SetGhost(useDoggeGhostFX);
  // The timed end belongs to this dash only: any earlier one was cancelled when its dash ended.
  cancelInvoke("StopDogge");
  invoke("StopDogge", timeDogge);
}

void Player::EndDogge() {
  isDogging_ = false;
  SetGhost(false);
  cancelInvoke("StopDogge");
  // Whatever the blinking or god mode kept, a dash never leaves the player passing over enemies.
  if (ignoreAllLayer_ >= 0 && playerLayer_ >= 0 && gameObject()->layer() == ignoreAllLayer_)
    gameObject()->setLayer(playerLayer_);
}

void Player::StopDogge() {
  velocity.y = 0;
  EndDogge();
  numberOfJumpLeft = numberOfJumpMax;
}

bool Player::DoggeStep() {
  if (doggePowerBar <= 0) {
    velocity.y = 0;
    EndDogge();
    numberOfJumpLeft = numberOfJumpMax;
    return true;
  }
  const Controller2D::CollisionInfo& hits = controller->collisions;
  if ((hits.right && doggeDirection.x == 1) || (hits.left && doggeDirection.x == -1)) {
    SnapToDashWall();
    if (doggeCanMakeDamage) StrikeDashStopper();
    velocity.x = velocity.y = 0;
    EndDogge();
    numberOfJumpLeft = numberOfJumpMax;
    return true;
  }
  velocity.y = 0;
  velocity.x = speedDogge * doggeDirection.x;
  if (!unlimitedDogge) doggePowerBar -= doggeConsume * Time::deltaTime();
  return false;
}

void Player::SnapToDashWall() {
  // Only the wall that stopped the last move counts: the controller's own side rays, as long as
  // that move (or its short contact probe) plus the skin. Anything farther is not where the dash
  // ended, and snapping to it would carry the player through whatever stopped it.
  const Controller2D& c = *controller;
  const Rect box = c.bounds();
  if (box.w <= 0 || box.h <= 0) return;
  const float dir = doggeDirection.x > 0 ? 1.0f : -1.0f;
  const float reach = std::max(std::fabs(c.collisions.velocityOld.x), 5 * kSkin) + 2 * kSkin;
  const float edgeX = dir > 0 ? box.x + box.w : box.x;
  const float originX = edgeX - dir * kSkin;
  const int rays = std::max(c.horizontalRayCount, 2);
  const float bottom = box.y + kSkin;
  const float spacing = (box.h - 2 * kSkin) / static_cast<float>(rays - 1);
  float nearest = INFINITY;
  QueryFilter2D solid = QueryFilter2D(c.collisionMask).excluding(gameObject());
  solid.skipStartingInside = true;
  solid.skipTag = "Through";
  for (int i = 0; i < rays; ++i) {
    const Vec2 origin{originX, bottom + spacing * static_cast<float>(i)};
    if (const RaycastHit2D hit = Physics2D::Raycast(origin, {dir, 0}, reach, solid))
      nearest = std::min(nearest, hit.distance);
  }
  if (nearest == INFINITY) return;
  // The box's edge onto the wall's face: the ray started a skin inside the edge.
  Vec3 p = transform().position();
  p.x += (nearest - kSkin) * dir;
  transform().setPosition(p);
}

void Player::DoggeDamageSweep() {
  const float dx = transform().position().x - lastPosX;
  if (std::fabs(dx) < kMinSweepWidth) return;
  const Vec2 centre = centerPoint ? Vec2(centerPoint->transform().position())
                                  : (controller ? controller->bounds().center() : Vec2(transform().position()));
  StrikeDashTargets(centre - Vec2{dx / 2, 0}, {std::fabs(dx), checkDoggeTargetHeight}, dx > 0 ? 1.0f : -1.0f);
}

void Player::StrikeDashStopper() {
  const Rect box = controller->bounds();
  if (box.w <= 0 || box.h <= 0) return;
  const float dir = doggeDirection.x > 0 ? 1.0f : -1.0f;
  const float edgeX = dir > 0 ? box.x + box.w : box.x;
  const float centreY = centerPoint ? centerPoint->transform().position().y : box.center().y;
  StrikeDashTargets({edgeX + dir * kDashReach / 2, centreY}, {kDashReach, checkDoggeTargetHeight}, dir);
}

void Player::StrikeDashTargets(Vec2 at, Vec2 size, float dir) {
  // Copied out first: a target's TakeDamage may run queries of its own and reuse the buffer.
  sweepTargets_.clear();
  for (const RaycastHit2D& hit :
       Physics2D::BoxCastAll(at, size, 0, {dir, 0}, 0, QueryFilter2D(doggeTargetLayer).excluding(gameObject()))) {
    GameObject* o = hit.gameObject();
    // One hit per object per frame, however many of its colliders the sweep touched.
    const bool seen = std::any_of(sweepTargets_.begin(), sweepTargets_.end(),
                                  [o](const Ref<GameObject>& r) { return r.get() == o; });
    if (seen || !o->getComponent<ICanTakeDamage>()) continue;
    if (sweepTargets_.size() == sweepTargets_.capacity()) break;  // never grow during play
    sweepTargets_.emplace_back(o);
    sweepPoints_[sweepTargets_.size() - 1] = hit.point;
  }
  for (size_t i = 0; i < sweepTargets_.size(); ++i) {
    GameObject* o = sweepTargets_[i].get();
    if (!o) continue;
    if (auto* target = o->getComponent<ICanTakeDamage>()) {
      target->TakeDamage(doggeDamage, {0, 0}, gameObject(), Vec3(sweepPoints_[i]));
      if (ICameraDriver* camera = ICameraDriver::Get(); camera && playEarthQuakeOnHitDogge)
        camera->EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
    }
  }
}
