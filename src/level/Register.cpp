#include "level/Register.h"

#include "common/FarEnemies.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"
#include "level/BrokenTreasure.h"
#include "level/CheckpointFlag.h"
#include "level/DarkRoomTrigger.h"
#include "level/EnemySpawnItem.h"
#include "level/GameFinishFlag.h"
#include "level/GodItemProp.h"
#include "level/InformationSign.h"
#include "level/ItemType.h"
#include "level/KeyItem.h"
#include "level/Magnet.h"
#include "level/MagnetItem.h"
#include "level/RespawnObjGuard.h"
#include "level/ScrollItem.h"
#include "level/SetActiveObjInRange.h"
#include "level/SpawnItem.h"
#include "level/SpeedItem.h"
#include "level/Star.h"
#include "level/Teleport.h"
#include "level/TeleportPoint.h"
#include "level/TreasureHitBox.h"
#include "level/TriggerObstacles.h"
#include "level/DetectMonsterFalling.h"
#include "level/FireEvil.h"
#include "level/FlameFire.h"
#include "level/LaserObstacle.h"
#include "level/Miner.h"
#include "level/PathedProjectile.h"
#include "level/PathedProjectileSpawner.h"
#include "level/SimplePathedMoving.h"
#include "level/SmartDamageObject.h"
#include "level/SmartFallingStone.h"
#include "level/SpearTrap.h"
#include "level/StandFallingSpikedObject.h"

void registerLevelObjectComponents() {
  FarEnemies::Sleep = &SetActiveObjInRange::SleepFarEnemies;
  host::registerComponent<CheckpointFlag>();
  host::registerComponent<ItemType>();
  host::registerComponent<ScrollItem>();
  host::registerComponent<KeyItem>();
  host::registerComponent<Magnet>();
  host::registerComponent<Star>();
  host::registerComponent<MagnetItem>();
  host::registerComponent<SpeedItem>();
  host::registerComponent<GodItemProp>();
  host::registerComponent<BrokenTreasure>();
  host::registerComponent<TreasureHitBox>();
  host::registerComponent<SpawnItem>();
  host::registerComponent<EnemySpawnItem>();
  host::registerComponent<Teleport>();
  host::registerComponent<TeleportPoint>();
  host::registerComponent<DarkRoomTrigger>();
  host::registerComponent<TriggerObstacles>();
  host::registerComponent<GameFinishFlag>();
  host::registerComponent<InformationSign>();
  host::registerComponent<SetActiveObjInRange>();
  host::registerComponent<RespawnObjGuard>();
  host::registerComponent<RespawnGuardRelay>();
  // Traps and hazards (the mine is registered with the enemies, whose bomber drops it).
  host::registerComponent<DetectMonsterFalling>();
  host::registerComponent<FireEvil>();
  host::registerComponent<FlameFire>();
  host::registerComponent<LaserObstacle>();
  host::registerComponent<PathedProjectile>();
  host::registerComponent<PathedProjectileSpawner>();
  host::registerComponent<SimplePathedMoving>();
  host::registerComponent<SmartDamageObject>();
  host::registerComponent<SmartFallingStone>();
  host::registerComponent<SpearTrap>();
  host::registerComponent<StandFallingSpikedObject>();
}

void registerLevelObjectTraceColumns() {
  using host::Trace;
  Trace::addColumn("scrolls", [] { return double(GlobalValue::Scroll()); });
  Trace::addColumn("hasKey", [] {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->isHasKey() ? 1.0 : 0.0;
  });
  Trace::addColumn("magnet", [] {
    const Magnet* m = Magnet::Instance.get();
    return m && m->isWorking ? 1.0 : 0.0;
  });
  Trace::addColumn("mines", [] { return double(Miner::LiveCount()); });
  Trace::addColumn("godStock", [] { return double(GlobalValue::storeGod()); });
}
