#include "enemies/Register.h"

#include <cmath>
#include <memory>
#include <string>

#include "combat/Projectile.h"
#include "common/IWatchable.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBomberAttack.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyRangeAttack.h"
#include "enemies/EnemyThrowAttack.h"
#include "enemies/HealthBarEnemyNew.h"
#include "enemies/PooledEffect.h"
#include "enemies/ShakingHelper.h"
#include "enemies/SmartEnemyGrounded.h"
#include "enemies/SmartProjectileAttack.h"
#include "common/SpawnSystemHelper.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"
#include "level/Miner.h"

void registerEnemiesComponents() {
  host::registerComponent<SpawnSystemHelper>();
  host::registerComponent<PooledEffect>();
  host::registerComponent<CheckTargetHelper>();
  host::registerComponent<HealthBarEnemyNew>();
  host::registerComponent<ShakingHelper>();
  host::registerComponent<SmartEnemyGrounded>();
  host::registerComponent<EnemyGrounded>();
  host::registerComponent<EnemyMeleeAttack>();
  host::registerComponent<EnemyRangeAttack>();
  host::registerComponent<EnemyThrowAttack>();
  host::registerComponent<EnemyBomberAttack>();
  host::registerComponent<EnemyCallMinion>();
  host::registerComponent<SmartProjectileAttack>();
  // The bomber's bomb is the level's mine; registered here, where the bomber is.
  host::registerComponent<Miner>();
}

namespace {
// A function-local static is built on first use, so the list is ready whenever setWatchedObjects
// runs.
std::vector<std::string>& watched() {
  static std::vector<std::string> names;
  return names;
}

// Counts, each traced frame, the live enemies and the enemy shots in flight. The lists are kept
// between frames so the count allocates nothing once they have grown.
struct Census {
  std::vector<Enemy*> enemies;
  std::vector<EnemyGrounded*> walkers;
  std::vector<Projectile*> shots;
  // Starts at -1 so that a first refresh in frame 0 still counts.
  long frame = -1;
  int alive = 0;
  int enemyShots = 0;

  void refresh() {
    const long now = host::Time::frameCount();
    if (now == frame) return;
    frame = now;
    enemies.clear();
    walkers.clear();
    shots.clear();
    host::Engine::instance().findObjectsOfType(enemies);
    host::Engine::instance().findObjectsOfType(walkers);
    host::Engine::instance().findObjectsOfType(shots);
    alive = 0;
    for (Enemy* e : enemies)
      if (!e->isDead()) ++alive;
    for (EnemyGrounded* w : walkers)
      if (!w->isDead()) ++alive;
    enemyShots = 0;
    for (Projectile* p : shots) {
      host::GameObject* owner = p->Owner();
      if (owner && (owner->getComponent<Enemy>() || owner->getComponent<EnemyGrounded>())) ++enemyShots;
    }
  }
  static Census& get() {
    static Census c;
    return c;
  }
};

// One watched object: looked up by name, kept while it lives.
struct Watch {
  std::string name;
  host::Ref<host::GameObject> object;
  bool everFound = false;

  host::GameObject* find() {
    host::GameObject* o = object.get();
    // The search by name repeats until it succeeds once. After that a lost object stays lost, so a
    // later object of the same name is not followed by mistake.
    if (!o && !everFound) {
      o = host::Engine::instance().find(name);
      object = o;
      everFound = o != nullptr;
    }
    // A switched-off object reads as gone, but its reference is kept, so its columns resume if it
    // is switched on again.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
};
}  // namespace

void setWatchedObjects(std::vector<std::string> names) { watched() = std::move(names); }

void registerEnemiesTraceColumns() {
  using host::Trace;
  Trace::addColumn("enemies", [] {
    Census::get().refresh();
    return double(Census::get().alive);
  });
  Trace::addColumn("enemyProjectiles", [] {
    Census::get().refresh();
    return double(Census::get().enemyShots);
  });
  for (const std::string& name : watched()) {
    auto w = std::make_shared<Watch>();
    w->name = name;
    Trace::addColumn(name + ".x", [w] {
      host::GameObject* o = w->find();
      return o ? double(o->transform().position().x) : std::nan("");
    });
    Trace::addColumn(name + ".y", [w] {
      host::GameObject* o = w->find();
      return o ? double(o->transform().position().y) : std::nan("");
    });
    Trace::addColumn(name + ".health", [w] {
      host::GameObject* o = w->find();
      if (Enemy* e = o ? o->getComponent<Enemy>() : nullptr) return double(e->currentHealth);
      IWatchable* watchable = o ? o->getComponent<IWatchable>() : nullptr;
      return watchable ? watchable->WatchHealth() : std::nan("");
    });
    // The object's state (an enemy's, a walker's, a trap's), -1 once it is gone (removed or switched off).
    Trace::addColumn(name + ".state", [w] {
      host::GameObject* o = w->find();
      if (Enemy* e = o ? o->getComponent<Enemy>() : nullptr) return double(static_cast<int>(e->enemyState));
      if (IWatchable* watchable = o ? o->getComponent<IWatchable>() : nullptr) return watchable->WatchState();
      return o ? std::nan("") : -1.0;
    });
  }
}
