#include "enemies/EnemyRangeAttack.h"

#include <cmath>
#include <limits>

#include "combat/Projectile.h"
#include "enemies/AimHelperEnemy.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

void EnemyRangeAttack::Start() { Projectile::Preload(bullet.get(), kPooledBullets); }

bool EnemyRangeAttack::AllowAction() {
  const float now = static_cast<float>(Time::time());
  if (now - lastShoot > shootingRate) {
    lastShoot = now;
    return true;
  }
  return false;
}

void EnemyRangeAttack::Shoot(bool isFacingRight) {
  GameObject* fire = firePoint.get();
  const Vec2 from = fire ? fire->transform().position() : transform().position();
  Vec2 dir{isFacingRight ? 1.0f : -1.0f, 0};
  if (allowAimPlayer) {
    GameManager* gm = GameManager::Instance.get();
    if (::Player* p = gm ? gm->Player.get() : nullptr) {
      // Aimed at the middle of the hero, not at its feet.
      GameObject* centre = p->centerPoint.get();
      const Vec2 to = centre ? centre->transform().position() : p->transform().position();
      const float angle = AimHelperEnemy::Aim(from, to, isFacingRight) * kDeg2Rad;
      dir = {std::cos(angle), std::sin(angle)};
    }
  }
  if (GameObject* templ = bullet.get())
    if (GameObject* shot = SpawnSystemHelper::GetNextObject(templ, false)) {
      shot->transform().setPosition(from);
      // The bullet flies along the direction it is given, so an aimed shot goes where it aims.
      if (auto* p = shot->getComponent<Projectile>()) p->Initialize(gameObject(), dir, {1, 1}, false, false, damage, bulletSpeed);
      shot->setActive(true);
      SoundManager::PlaySfx(soundAttack);
    }

  multiShootCounter += 1;
  if (multiShootCounter < multiShoot) {
    if (nextShot_) stopCoroutine(nextShot_);
    nextShot_ = startCoroutine(NextShotCo());
  } else {
    multiShootCounter = 0;
  }
}

Coroutine EnemyRangeAttack::NextShotCo() {
  co_await WaitForSeconds{multiShootRate};
  nextShot_ = {};
  // Opens the gate for the burst's next shot whatever the game clock reads.
  lastShoot = -std::numeric_limits<float>::infinity();
}

void EnemyRangeAttack::ResetBurst() {
  if (multiShootCounter == 0 && !nextShot_) return;
  if (nextShot_) stopCoroutine(nextShot_);
  nextShot_ = {};
  if (multiShootCounter > 0) lastShoot = static_cast<float>(Time::time());  // the full pause follows
  multiShootCounter = 0;
}
