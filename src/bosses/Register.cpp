#include "bosses/Register.h"

#include <vector>

#include "bosses/Boss_SuperAttackFlame.h"
#include "bosses/ChasingStone.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "bosses/ShotLauncher.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "bosses/TouchDamageToPlayer.h"
#include "combat/Projectile.h"
#include "host/core/Engine.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"

void registerBossesComponents() {
  host::registerComponent<ChasingStone>();
  host::registerComponent<TouchDamageToPlayer>();
  host::registerComponent<TornadoBullet>();
  host::registerComponent<SpreadBullet>();
  host::registerComponent<FallingProjectileBullet>();
  host::registerComponent<FallingProjectileBulletBullet>();
  host::registerComponent<Boss_SuperAttackFlame>();
  host::registerComponent<ShotLauncher>();
}

int liveBossShots() {
  // Reused: the trace asks every frame.
  static std::vector<ChasingStone*> stones;
  static std::vector<Projectile*> projectiles;
  static std::vector<FallingProjectileBulletBullet*> spikes;
  static std::vector<Boss_SuperAttackFlame*> flames;
  host::Engine& e = host::Engine::instance();
  stones.clear();
  projectiles.clear();
  spikes.clear();
  flames.clear();
  e.findObjectsOfType<ChasingStone>(stones);
  e.findObjectsOfType<Projectile>(projectiles);
  e.findObjectsOfType<FallingProjectileBulletBullet>(spikes);
  e.findObjectsOfType<Boss_SuperAttackFlame>(flames);
  int n = static_cast<int>(stones.size());
  for (Projectile* p : projectiles)
    if (host::GameObject* owner = p->Owner(); owner && (owner->getComponent<TornadoBullet>() || owner->getComponent<SpreadBullet>()))
      ++n;
  n += static_cast<int>(spikes.size());  // hanging or falling
  for (Boss_SuperAttackFlame* f : flames)
    if (f->burning()) ++n;
  return n;
}

void registerBossesTraceColumns() {
  host::Trace::addColumn("bossShots", [] { return double(liveBossShots()); });
}
