// The one-shot emitters of the tornado and spread attacks.
#include "bosses/ShotPool.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "flow/SoundManager.h"

using namespace host;

void TornadoBullet::Init(bool _TA_twoDirection, int _damagePerBullet, float _bulletSpeed) {
  TA_twoDirection = _TA_twoDirection;
  damagePerBullet = _damagePerBullet;
  bulletSpeed = _bulletSpeed;
}

// Switching on arms the emitter and its next frame fires it, from wherever it stands by then: a
// copy made switched on (the pool makes each of its copies so before switching it off) or handed
// out switched on and placed afterwards still fires from its place, and only once.
void TornadoBullet::OnEnable() { armed_ = true; }
void TornadoBullet::OnDisable() { armed_ = false; }

void TornadoBullet::Update() {
  if (!armed_) return;
  armed_ = false;
  SoundManager::PlaySfx(sound);
  const Vec2 at = transform().position();
  shotpool::fireProjectile(projectile.get(), gameObject(), at, 0, damagePerBullet, bulletSpeed);
  if (TA_twoDirection) shotpool::fireProjectile(projectile.get(), gameObject(), at, 180, damagePerBullet, bulletSpeed);
  gameObject()->setActive(false);
}

void SpreadBullet::OnEnable() { armed_ = true; }
void SpreadBullet::OnDisable() { armed_ = false; }

void SpreadBullet::Update() {
  if (!armed_) return;
  armed_ = false;
  const Vec2 at = transform().position();
  if (numberBullet > 0) {
    const float step = 360.0f / static_cast<float>(numberBullet);
    for (int i = 0; i < numberBullet; ++i)
      shotpool::fireProjectile(projectile.get(), gameObject(), at, static_cast<float>(i) * step, damagePerBullet,
                               bulletSpeed);
  }
  gameObject()->setActive(false);
}
