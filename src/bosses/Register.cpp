#include "bosses/Register.h"

#include <cmath>
#include <vector>

#include "bosses/BOSS_1.h"
#include "bosses/Boss1AttackOrder.h"
#include "bosses/BossHealthbar.h"
#include "bosses/BossShots.h"
#include "bosses/BossStart.h"
#include "bosses/Boss_SuperAttackFlame.h"
#include "bosses/PointGroup.h"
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
  host::registerComponent<BOSS_1>();
  host::registerComponent<Boss1AttackOrder>();
  host::registerComponent<BossHealthbar>();
  host::registerComponent<BossStart>();
  host::registerComponent<PointGroup>();
}

int liveBossShots() { return bossshots::CountLive(); }

void registerBossesTraceColumns() {
  host::Trace::addColumn("bossShots", [] { return double(liveBossShots()); });
  // The level's first boss: its health, its busy flags (BOSS_1::busyMask), the attack its order
  // waits on, and the screen bar.
  host::Trace::addColumn("bossHealth", [] {
    BOSS_1* b = host::Engine::instance().findObjectOfType<BOSS_1>();
    return b ? double(b->currentHealth) : std::nan("");
  });
  host::Trace::addColumn("bossBusy", [] {
    BOSS_1* b = host::Engine::instance().findObjectOfType<BOSS_1>();
    return b ? double(b->busyMask()) : 0.0;
  });
  host::Trace::addTextColumn("bossAttack", []() -> std::string_view {
    Boss1AttackOrder* o = host::Engine::instance().findObjectOfType<Boss1AttackOrder>();
    return o && o->waitingOn() != Attacks::None ? AttackName(o->waitingOn()) : "";
  });
  host::Trace::addColumn("bossBar", [] {
    BossHealthbar* bar = BossHealthbar::Instance.get();
    return bar ? bar->shownRatio() : std::nan("");
  });
}
