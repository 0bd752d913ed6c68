#include "bosses/BossShots.h"

#include <algorithm>
#include <vector>

#include "bosses/Boss_SuperAttackFlame.h"
#include "bosses/ChasingStone.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "combat/Projectile.h"
#include "common/SpawnSystemHelper.h"
#include "host/core/Engine.h"

using namespace host;

namespace bossshots {
namespace {
// The live objects of each kind, reused between calls (the trace asks every frame).
struct Live {
  std::vector<ChasingStone*> stones;
  std::vector<Projectile*> projectiles;
  std::vector<FallingProjectileBulletBullet*> spikes;
  std::vector<FallingProjectileBullet*> rows;
  std::vector<Boss_SuperAttackFlame*> flames;

  void scan() {
    Engine& e = Engine::instance();
    stones.clear();
    projectiles.clear();
    spikes.clear();
    rows.clear();
    flames.clear();
    e.findObjectsOfType<ChasingStone>(stones);
    e.findObjectsOfType<Projectile>(projectiles);
    e.findObjectsOfType<FallingProjectileBulletBullet>(spikes);
    e.findObjectsOfType<FallingProjectileBullet>(rows);
    e.findObjectsOfType<Boss_SuperAttackFlame>(flames);
  }
  static Live& get() {
    static Live l;
    return l;
  }
};

bool firedByBoss(Projectile* p) {
  GameObject* owner = p->Owner();
  return owner && (owner->getComponent<TornadoBullet>() || owner->getComponent<SpreadBullet>());
}

void pool(GameObject* templ, int copies) {
  if (!templ || copies <= 0 || !SpawnSystemHelper::Instance) return;
  SpawnSystemHelper::EnsurePreloaded(templ, copies);
  if (auto* p = templ->getComponent<Projectile>()) p->PreloadEffects(copies);
}
}  // namespace

void Preload(GameObject* templ, int copies) {
  if (!templ || copies <= 0) return;
  pool(templ, copies);
  if (auto* stone = templ->getComponent<ChasingStone>()) {
    Projectile::PreloadEffect(stone->ExplosionFx.get(), copies);
  } else if (auto* tornado = templ->getComponent<TornadoBullet>()) {
    pool(tornado->projectile.get(), 2 * copies * 3);
  } else if (auto* spread = templ->getComponent<SpreadBullet>()) {
    pool(spread->projectile.get(), std::max(spread->numberBullet, 1) * copies * 2);
  } else if (auto* row = templ->getComponent<FallingProjectileBullet>()) {
    GameObject* b = row->bullet.get();
    const int spikes = copies * FallingProjectileBullet::kMaxBullets / 2;
    pool(b, spikes);
    if (auto* spike = b ? b->getComponent<FallingProjectileBulletBullet>() : nullptr)
      Projectile::PreloadEffect(spike->ExplosionFX.get(), spikes);
  }
}

int CountLive() {
  Live& l = Live::get();
  l.scan();
  int n = static_cast<int>(l.stones.size()) + static_cast<int>(l.spikes.size());
  for (Projectile* p : l.projectiles)
    if (firedByBoss(p)) ++n;
  for (Boss_SuperAttackFlame* f : l.flames)
    if (f->burning()) ++n;
  return n;
}

void SwitchOffAll() {
  Live& l = Live::get();
  l.scan();
  for (ChasingStone* s : l.stones) s->gameObject()->setActive(false);
  for (Projectile* p : l.projectiles)
    if (firedByBoss(p)) p->gameObject()->setActive(false);
  for (FallingProjectileBulletBullet* s : l.spikes) s->gameObject()->setActive(false);
  for (FallingProjectileBullet* r : l.rows) r->gameObject()->setActive(false);
  for (Boss_SuperAttackFlame* f : l.flames) f->gameObject()->setActive(false);
}

}  // namespace bossshots
