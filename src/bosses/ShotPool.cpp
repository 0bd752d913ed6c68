#include "bosses/ShotPool.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "combat/Projectile.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "host/core/Log.h"
#include "player/Player.h"

using namespace host;

namespace shotpool {

namespace {
// Templates already reported, by identity; each report adds one entry, so play allocates nothing.
std::unordered_set<int64_t>& reportedMissing() {
  static std::unordered_set<int64_t> ids;
  return ids;
}
std::unordered_set<int64_t>& reportedTakeOver() {
  static std::unordered_set<int64_t> ids;
  return ids;
}
}  // namespace

::Player* levelPlayer() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}

GameObject* take(GameObject* source) {
  if (!source) return nullptr;
  const int64_t id = source->instanceId();
  SpawnSystemHelper* pool = SpawnSystemHelper::Instance.get();
  const bool pooled = pool && pool->poolCursors.contains(id);
  if (!pooled && reportedMissing().contains(id)) return nullptr;
  GameObject* copy = SpawnSystemHelper::GetNextObject(source, false);
  if (!pooled) {
    reportedMissing().insert(id);  // the pool has logged its line
    return nullptr;
  }
  if (copy && copy->activeSelf()) {
    if (reportedTakeOver().insert(id).second)
      Log::warning("boss shots: the spawn pool's copies of '" + source->name() +
                   "' are all in use; a live one is taken over (pool more copies for it)");
    // Switched off, so that the new user restarts it from the beginning.
    copy->setActive(false);
  }
  return copy;
}

void placeEffect(GameObject* source, Vec3 at) {
  GameObject* fx = take(source);
  if (!fx) return;
  fx->transform().setPosition({at.x, at.y, 0});
  fx->setActive(true);
}

bool fireProjectile(GameObject* source, GameObject* owner, Vec2 at, float degrees, int damage, float speed) {
  GameObject* shot = take(source);
  if (!shot) return false;
  shot->transform().setPosition({at.x, at.y, 0});
  const float radians = degrees * kDeg2Rad;
  if (auto* p = shot->getComponent<Projectile>())
    p->Initialize(owner, {std::cos(radians), std::sin(radians)}, {0, 0}, false, false, damage, speed);
  shot->setActive(true);
  return true;
}

}  // namespace shotpool
