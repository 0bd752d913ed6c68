#include "combat/RangeAttack.h"

#include <algorithm>

#include "combat/Projectile.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameSettings.h"
#include "flow/DefaultValue.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kFanStep = 0.1f;   // vertical spread between neighbouring darts of one throw
constexpr int kMaxFan = 32;        // darts in one throw, at most
}  // namespace

float RangeAttack::FanOffset(int i) {
  float y = 0;
  // A running sum of steps with alternating sign: for i = 3 it is 0 + 0.1 - 0.2 + 0.3 = 0.2.
  for (int k = 0; k <= i; ++k) y += static_cast<float>(k) * kFanStep * (k % 2 == 0 ? -1.0f : 1.0f);
  return y;
}

void RangeAttack::Start() {
  extraDamage = static_cast<int>(GlobalValue::UpgradeItemPower("dart"));
  ::Projectile::Preload(Projectile.get(), poolCopies);
  ::Projectile::Preload(ProjectilePower.get(), poolCopies);
}

bool RangeAttack::Fire(bool power) {
  const float now = static_cast<float>(Time::time());
  if (power) {
    if (GlobalValue::powerBullet() <= 0 || now <= nextFire) return false;
    nextFire = now + fireRate;
    GlobalValue::powerBullet(GlobalValue::powerBullet() - 1);
  } else {
    const bool unlimited =
        (DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax) || GameSettings::InfiniteDarts();
    const bool hideGUI = GameManager::Instance && GameManager::Instance->hideGUI;
    if (!unlimited && GlobalValue::Bullets() <= 0 && !hideGUI) return false;
    if (now <= nextFire) return false;
    nextFire = now + fireRate;
    if (!unlimited) GlobalValue::Bullets(GlobalValue::Bullets() - 1);
  }
  startCoroutine(Throw(fireDelay, power));
  return true;
}

Coroutine RangeAttack::Throw(float delay, bool power) {
  if (delay > 0) co_await WaitForSeconds{delay};

  // Looked up after the wait, so the darts follow the player's state when they appear, not when
  // the throw was accepted.
  const auto* player = getComponent<::Player>();
  const bool wallSliding = player && player->wallSliding;
  // The sign of the x scale gives the facing. inverseDirection and a wall slide together still
  // turn it only once.
  Vec2 d = transform().localScale().x > 0 ? Vec2{1, 0} : Vec2{-1, 0};
  // Thrown from a wall the darts fly away from it.
  if (inverseDirection || wallSliding) d = -d;

  Vec3 origin = FirePoint ? FirePoint->transform().position() : transform().position();
  // From the body, not from inside the wall.
  if (wallSliding) origin.x = transform().position().x;
  origin.z = 0;

  GameObject* source = (power ? ProjectilePower : Projectile).get();
  const int n = std::clamp(power ? speadBullet : normalSpeadBullet, 0, kMaxFan);
  const int damage = extraDamage + (power ? powerDamage : normalDamage);
  float y = d.y;
  for (int i = 0; i < n && source; ++i) {
    // Builds the same series as FanOffset step by step, on top of d.y.
    y += static_cast<float>(i) * kFanStep * (i % 2 == 0 ? -1.0f : 1.0f);
    GameObject* copy = SpawnSystemHelper::GetNextObject(source, false);
    if (!copy) break;
    // A copy still in flight (the pool came round to it) starts over as a fresh dart.
    if (copy->activeSelf()) copy->setActive(false);
    copy->transform().setPosition(origin);
    if (auto* shot = copy->getComponent<::Projectile>())
      shot->Initialize(gameObject(), {d.x, y}, {0, 0}, power, power && useTrack, damage, bulletSpeed);
    // Switched on last: SimpleProjectile::OnEnable then restarts the flight time and clears the
    // ended flag.
    copy->setActive(true);
  }
  SoundManager::PlaySfx(soundAttack);
}
