/*
 * Makes the combat components known to the host and adds trace columns for dart stocks,
 * projectiles and the sword combo. The column functions capture nothing; the two that search the
 * engine keep their working data in statics between calls.
 */
#include "combat/Register.h"

#include <cmath>
#include <vector>

#include "combat/ArrowProjectile.h"
#include "combat/DamageZones.h"
#include "combat/Grenade.h"
#include "combat/MeleeAttack.h"
#include "combat/Projectile.h"
#include "combat/RangeAttack.h"
#include "combat/SimpleProjectile.h"
#include "combat/ZonePicture.h"
#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"

void registerCombatComponents() {
  host::registerComponent<SimpleProjectile>();
  host::registerComponent<ArrowProjectile>();
  host::registerComponent<Grenade>();
  host::registerComponent<RangeAttack>();
  host::registerComponent<MeleeAttack>();
  host::registerComponent<MeleeAnimationEvents>();
  host::registerComponent<GiveDamageToTarget>();
  host::registerComponent<GiveDamageToPlayer>();
  host::registerComponent<KillPlayerOnTouch>();
  host::registerComponent<ZonePicture>();
}

void registerCombatTraceColumns() {
  using host::Trace;
  Trace::addColumn("darts", [] { return double(GlobalValue::Bullets()); });
  Trace::addColumn("powerDarts", [] { return double(GlobalValue::powerBullet()); });
  Trace::addColumn("projectiles", [] {
    static std::vector<Projectile*> live;  // reused: the trace runs every frame
    // Emptied before each search so that the size reflects this call alone, while the vector keeps
    // its memory.
    live.clear();
    host::Engine::instance().findObjectsOfType<Projectile>(live);
    return double(live.size());
  });
  Trace::addColumn("combo", [] {
    // The player's melee component: kept while it lives and is active, looked up again otherwise.
    static host::Ref<MeleeAttack> current;
    MeleeAttack* m = current.get();
    // The assignment runs right to left, so the fresh result, null included, lands in both m and
    // the kept reference.
    if (!m || !m->gameObject()->activeInHierarchy()) current = m = host::Engine::instance().findObjectOfType<MeleeAttack>();
    // NaN marks that no melee component was found, which 0 could not: that means no combo is
    // running.
    return m ? double(m->currentCombo) : std::nan("");
  });
}
