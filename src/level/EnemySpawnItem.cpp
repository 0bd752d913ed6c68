/*
 * Makes copies of pick-up templates at one point offset from the owner, first by chance and then
 * the forced ones. The sound plays once at the end, even if no roll succeeded.
 */
#include "level/EnemySpawnItem.h"

#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Random.h"
#include "level/ItemType.h"

using namespace host;

void EnemySpawnItem::SpawnItem() {
  if (!useSpawn && !useForceSpawnItem) return;
  const Vec3 owner = transform().position();
  const Vec3 at{owner.x + localOffset.x, owner.y + localOffset.y, owner.z};
  if (useSpawn) {
    for (int i = 0; i < spawnNumber; ++i) {
      // Each roll stands alone: with spawnNumber 3 and chanceSpawn 0.5, anything from 0 to 3
      // pick-ups may drop.
      if (randomChanceItem.empty() || !(Random::value() < chanceSpawn)) continue;
      Drop(randomChanceItem[static_cast<size_t>(Random::range(0, static_cast<int>(randomChanceItem.size())))], at);
    }
  }
  if (useForceSpawnItem) {
    // Created directly, not through Drop, so it gets no Init and no throw.
    if (GameObject* extra = forceSpawnObj.get()) Engine::instance().instantiate(*extra, at, Quat{});
    if (!forceSpawnRandomItem.empty())
      Drop(forceSpawnRandomItem[static_cast<size_t>(Random::range(0, static_cast<int>(forceSpawnRandomItem.size())))], at);
  }
  SoundManager::PlaySfx(sound);
}

void EnemySpawnItem::Drop(const Ref<GameObject>& item, Vec3 at) {
  GameObject* source = item.get();
  if (!source) return;
  GameObject* copy = Engine::instance().instantiate(*source, at, Quat{});
  if (auto* pickUp = copy->getComponent<ItemType>()) pickUp->Init(true, spawnForce);
}
