#include "enemies/SmartProjectileAttack.h"

#include <algorithm>
#include <cmath>

#include "combat/ArrowProjectile.h"
#include "common/SpawnSystemHelper.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

using namespace host;

namespace {
constexpr int kPooledArrows = 4;
constexpr float kUnset = 2147483648.0f;  // the distance a first trial is compared against
}  // namespace

// Varies one value and keeps the other. With a fixed angle the force climbs from 1; otherwise the
// force stays and the angle climbs from the straight line to the target. Raising the arc means
// adding degrees to the right but subtracting them to the left, as from 180 to 170.
SmartProjectileAttack::Solution SmartProjectileAttack::Solve(const Aim& aim) {
  Solution best;
  if (!(aim.gravityY < 0) || !(aim.sampleStep > 0)) return best;  // no arc ever comes down
  float angle = aim.angle;
  float f = aim.type == ShootingType::FixedAngle ? 1.0f : aim.force;
  const bool right = aim.start.x < aim.target.x;
  float previous = kUnset;
  for (int trial = 1; trial <= kMaxTrials; ++trial) {
    const float a = angle * kDeg2Rad;
    const float vx = f * std::cos(a), vy = f * std::sin(a);
    // The time this arc comes down past the target's height (or its top, when it stays below):
    // a fine step over a long flight is coarsened to keep to the samples a trial may take.
    const float g = -aim.gravityY;
    const float disc = vy * vy - 2 * g * (aim.target.y - aim.start.y);
    // With vy 5 and g 10, a target 1 unit higher gives disc 5 and a flight of about 0.72 s. A
    // target 2 units higher gives a negative disc, so the time to the top, 0.5 s, is used.
    const float flight = std::min(kMaxFlightTime, disc >= 0 ? (vy + std::sqrt(disc)) / g : std::max(vy, 0.0f) / g);
    const float step = std::max(aim.sampleStep, flight / static_cast<float>(kMaxSamplesPerTrial - 2));
    const int samples = std::min(kMaxSamplesPerTrial, static_cast<int>(kMaxFlightTime / step) + 2);
    // Distances are compared squared inside the loop, so the starting value is squared too.
    float closest = kUnset * kUnset;
    float lastX = aim.start.x, lastY = aim.start.y;
    for (int i = 0; i < samples; ++i) {
      const float t = step * static_cast<float>(i);
      const float x = aim.start.x + vx * t;
      const float y = aim.start.y + vy * t + 0.5f * aim.gravityY * t * t;
      // The nearest point of the chord since the last sample, so a coarse step does not miss
      // the closest approach between two samples.
      const float sx = x - lastX, sy = y - lastY;
      const float len2 = sx * sx + sy * sy;
      // The first sample has a chord of zero length; u is then 0 and the start point itself is
      // measured, which avoids a division by zero.
      const float u = len2 > 0 ? std::clamp(((aim.target.x - lastX) * sx + (aim.target.y - lastY) * sy) / len2, 0.0f, 1.0f) : 0;
      const float dx = lastX + u * sx - aim.target.x, dy = lastY + u * sy - aim.target.y;
      closest = std::min(closest, dx * dx + dy * dy);
      // Tested after measuring, so the chord that crosses the target's height still counts.
      // Requiring a fall keeps a climbing arc from being dropped while it is below a high target.
      if (i > 0 && y < lastY && y < aim.target.y) break;  // falling past the target's height
      lastX = x;
      lastY = y;
    }
    closest = std::sqrt(closest);
    best.trials = trial;
    // The search ends at the first trial that brings no gain. Misses of 3, 1.2, 0.4 and 0.9 stop
    // it at the fourth trial and keep the third arc. The negated test also ends it on NaN.
    if (!(closest < previous)) break;  // no better than the last: the best arc so far stands
    previous = closest;
    best.angle = angle;
    best.force = f;
    best.miss = closest;
    if (aim.type == ShootingType::FixedAngle)
      f += aim.stepForce;
    else
      angle += right ? aim.stepAngle : -aim.stepAngle;
  }
  best.found = best.miss <= kHitTolerance && previous < kUnset;
  return best;
}

void SmartProjectileAttack::Start() { Projectile::Preload(arrow.get(), kPooledArrows); }

bool SmartProjectileAttack::Shoot(GameObject* target) {
  if (!isAvailable_) return false;
  // Falls back to the fixed target when no detected one is passed in.
  GameObject* aimAt = shootingTarget == ShootingTarget::DetectedTarget && target ? target : fixedTarget.get();
  if (!aimAt) return false;
  const Vec2 t = aimAt->transform().position();
  isTargetRight_ = transform().position().x < t.x;
  // Cleared before the coroutine starts, so a second call is refused while aiming. Each way out of
  // AimCo starts ReloadCo, which makes the weapon available again. A true result means that aiming
  // has begun, not that an arrow will fly.
  isAvailable_ = false;
  startCoroutine(AimCo(t));
  return true;
}

Coroutine SmartProjectileAttack::AimCo(Vec2 target) {
  co_await NextFrame{};
  GameObject* fp = firePoint.get();
  Aim aim;
  aim.type = shootingType;
  aim.start = fp ? fp->transform().position() : transform().position();
  aim.target = target;
  const Vec2 d = target - aim.start;
  aim.angle = shootingType == ShootingType::FixedAngle ? fixedAngle : std::atan2(d.y, d.x) * kRad2Deg;
  aim.force = force;
  aim.stepForce = stepForceCheck;
  aim.stepAngle = stepAngleCheck;
  // The same gravityScale goes to the arrow's Init, so the arrow flies under the gravity the arc
  // was solved for.
  aim.gravityY = Physics2D::gravity().y * gravityScale;
  aim.sampleStep = Time::fixedDeltaTime() * stepCheck;
  if (gravityScale <= 0 || stepCheck <= 0) {
    if (!warned_) {
      warned_ = true;
      Log::warning("SmartProjectileAttack on '" + gameObject()->path() +
                   "': gravityScale and stepCheck must be above 0; it does not shoot");
    }
    startCoroutine(ReloadCo());
    co_return;
  }
  const Solution s = Solve(aim);
  if (!s.found) {  // out of reach: no shot, try again after the rate
    startCoroutine(ReloadCo());
    co_return;
  }
  if (GameObject* barrel = cannonBody.get()) barrel->transform().setEulerAngles({0, 0, s.angle});
  co_await NextFrame{};
  if (auto* a = getComponent<AnimatorComponent>()) a->setTrigger("fire");
  if (GameObject* templ = arrow.get())
    if (GameObject* shot = SpawnSystemHelper::GetNextObject(templ, false)) {
      // Uses the point the arc was solved from; turning the barrel may have moved the fire point
      // since.
      shot->transform().setPosition(aim.start);
      shot->transform().setEulerAngles({0, 0, 0});
      shot->setActive(true);
      const float a = s.angle * kDeg2Rad;
      if (auto* p = shot->getComponent<ArrowProjectile>()) p->Init(Vec2{std::cos(a), std::sin(a)} * s.force, gravityScale);
    }
  SoundManager::PlaySfx(soundShoot, soundShootVolume);
  if (GameObject* fx = startFX.get()) {
    GameObject* head = headPos.get();
    Engine::instance().instantiate(*fx, head ? head->transform().position() : transform().position(), Quat{});
  }
  startCoroutine(ReloadCo());
}

// The rate runs from here, with a floor of 0.1 s, and 0.2 s more pass after the idle trigger. A
// shootRate of 1 makes the weapon available again after about 1.2 s.
Coroutine SmartProjectileAttack::ReloadCo() {
  isAvailable_ = false;
  lastShoot_ = static_cast<float>(Time::time());
  co_await WaitForSeconds{0.1f};
  while (Time::time() < lastShoot_ + shootRate) co_await NextFrame{};
  if (auto* a = getComponent<AnimatorComponent>()) a->setTrigger("idle");
  co_await WaitForSeconds{0.2f};
  isAvailable_ = true;
}
