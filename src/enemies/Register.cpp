#include "enemies/Register.h"

#include "enemies/PooledEffect.h"
#include "enemies/SpawnSystemHelper.h"
#include "host/core/TypeInfo.h"

void registerEnemiesComponents() {
  host::registerComponent<SpawnSystemHelper>();
  host::registerComponent<PooledEffect>();
}
void registerEnemiesTraceColumns() {}
