#pragma once
// The drop table of an enemy, a boss or a breakable box: SpawnItem (also the message
// "SpawnItem", sent on death) rolls `spawnNumber` times for a random pick-up and then gives the
// guaranteed ones. Every dropped pick-up is thrown up with `spawnForce`.
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class EnemySpawnItem : public host::Component {
 public:
  bool useSpawn = true;
  int spawnNumber = 1;
  float chanceSpawn = 0.5f;  // 0..1, per roll
  std::vector<host::Ref<host::GameObject>> randomChanceItem;  // ItemType templates; empty entries drop nothing
  bool useForceSpawnItem = true;
  std::vector<host::Ref<host::GameObject>> forceSpawnRandomItem;
  host::Ref<host::GameObject> forceSpawnObj;
  host::AudioClip sound;
  host::Vec2 localOffset{0, 1};  // units, from the owner's position
  host::Vec2 spawnForce{0, 3};   // units/s; (0, 0) keeps each pick-up's own

  template <class V>
  void fields(V& v) {
    v("useSpawn", useSpawn);
    v("spawnNumber", spawnNumber, host::FieldRange{0, 100});
    v("chanceSpawn", chanceSpawn, host::FieldRange{0, 1});
    v("randomChanceItem", randomChanceItem);
    v("useForceSpawnItem", useForceSpawnItem);
    v("forceSpawnRandomItem", forceSpawnRandomItem);
    v("forceSpawnObj", forceSpawnObj);
    v("sound", sound);
    v("localOffset", localOffset);
    v("spawnForce", spawnForce);
  }
  static void operations(host::OpTable<EnemySpawnItem>& t) { t("SpawnItem", &EnemySpawnItem::SpawnItem); }

  void SpawnItem();

 private:
  void Drop(const host::Ref<host::GameObject>& item, host::Vec3 at);
};
