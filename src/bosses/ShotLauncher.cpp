#include "bosses/ShotLauncher.h"

#include <algorithm>
#include <cmath>

#include "bosses/Boss_SuperAttackFlame.h"
#include "bosses/ChasingStone.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "bosses/ShotPool.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "combat/Projectile.h"
#include "combat/SimpleProjectile.h"
#include "common/SpawnSystemHelper.h"
#include "host/components/Rendering.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kProjectileLife = 5;  // s, for a projectile without a flight time of its own

// Copies of a shot that lives `life` seconds, launched every `interval`, that are alive at once.
int aliveAtOnce(float life, float interval) {
  return static_cast<int>(std::ceil(std::max(life, 0.0f) / std::max(interval, 0.05f))) + 1;
}

float projectileLife(GameObject* projectile) {
  auto* p = projectile ? projectile->getComponent<SimpleProjectile>() : nullptr;
  return p ? p->timeToLive : kProjectileLife;
}

// Appends copies (another launcher of the same shot keeps its own), with the projectile's own
// effects when it is one.
void preload(GameObject* templ, int copies) {
  if (!templ || copies <= 0 || !SpawnSystemHelper::Instance) return;
  SpawnSystemHelper::PreloadObject(templ, copies);
  if (auto* p = templ->getComponent<Projectile>()) p->PreloadEffects(copies);
}

void preloadEffect(GameObject* templ, int copies) { Projectile::PreloadEffect(templ, copies); }

float longestParticleLife(const Boss_SuperAttackFlame& flame) {
  float longest = 0;
  for (const auto* set : {&flame.FX1, &flame.FX2, &flame.FX3})
    for (const Ref<GameObject>& fx : *set)
      if (auto* ps = fx ? fx->getComponent<ParticleSystem>() : nullptr) longest = std::max(longest, ps->life);
  return longest;
}
}  // namespace

void ShotLauncher::Start() {
  Preload();
  nextAt_ = static_cast<float>(Time::time()) + firstDelay;
}

void ShotLauncher::Preload() {
  GameObject* templ = shot.get();
  if (!templ) return;
  auto copiesFor = [&](float life) { return poolCopies > 0 ? poolCopies : aliveAtOnce(life, interval); };
  if (auto* stone = templ->getComponent<ChasingStone>()) {
    const int n = copiesFor(timeToLive);
    preload(templ, n);
    preloadEffect(stone->ExplosionFx.get(), n);
  } else if (auto* tornado = templ->getComponent<TornadoBullet>()) {
    GameObject* p = tornado->projectile.get();
    preload(templ, 2);  // fires and goes back at once
    preload(p, (TA_twoDirection ? 2 : 1) * copiesFor(projectileLife(p)));
  } else if (auto* spread = templ->getComponent<SpreadBullet>()) {
    GameObject* p = spread->projectile.get();
    preload(templ, 2);
    preload(p, std::max(numberBullet, 0) * copiesFor(projectileLife(p)));
  } else if (auto* row = templ->getComponent<FallingProjectileBullet>()) {
    GameObject* b = row->bullet.get();
    auto* spike = b ? b->getComponent<FallingProjectileBulletBullet>() : nullptr;
    const int rows = copiesFor(delay + (spike ? spike->lifeTime : kProjectileLife));
    preload(templ, rows);
    preload(b, rows * std::clamp(numberBullet, 0, FallingProjectileBullet::kMaxBullets));
    if (spike) preloadEffect(spike->ExplosionFX.get(), rows * std::max(numberBullet, 1));
  } else if (auto* flame = templ->getComponent<Boss_SuperAttackFlame>()) {
    preload(templ, copiesFor(2 * flame->timeOn + longestParticleLife(*flame)));
  } else {
    preload(templ, copiesFor(timeToLive));
  }
}

bool ShotLauncher::PlayerInRange() const {
  if (range <= 0) return true;
  ::Player* p = shotpool::levelPlayer();
  return p && std::abs(p->transform().position().x - (transform().position().x + rangeCentre)) <= range;
}

void ShotLauncher::Update() {
  if (!PlayerInRange()) {
    // The count starts again when the player comes near.
    nextAt_ = static_cast<float>(Time::time()) + firstDelay;
    return;
  }
  if (Time::time() < nextAt_) return;
  nextAt_ += interval;
  // After a long stall, one launch now and the next a whole interval later.
  if (nextAt_ < Time::time()) nextAt_ = static_cast<float>(Time::time()) + interval;
  Launch();
}

void ShotLauncher::Launch() {
  GameObject* copy = shotpool::take(shot.get());
  if (!copy) return;
  const Vec3 here = transform().position();
  copy->transform().setPosition({here.x, here.y, 0});
  copy->transform().setEulerAngles({0, 0, 0});
  if (auto* stone = copy->getComponent<ChasingStone>()) {
    stone->Init(YOffset, XOffset, _isUseRadar);
    stone->RemoveAfter(timeToLive);
  } else if (auto* tornado = copy->getComponent<TornadoBullet>()) {
    tornado->Init(TA_twoDirection, damagePerBullet, bulletSpeed);
  } else if (auto* spread = copy->getComponent<SpreadBullet>()) {
    // The spread has no set-up call: the boss fires its template's values; here they are ours.
    spread->numberBullet = numberBullet;
    spread->damagePerBullet = damagePerBullet;
    spread->bulletSpeed = bulletSpeed;
  } else if (auto* row = copy->getComponent<FallingProjectileBullet>()) {
    row->Init(numberBullet, delay, speed, space);
  } else if (auto* flame = copy->getComponent<Boss_SuperAttackFlame>(); flame && effectChoose >= 0) {
    flame->effectChoose = static_cast<EffectType>(effectChoose);
  }
  copy->setActive(true);
}
