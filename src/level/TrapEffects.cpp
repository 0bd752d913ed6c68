#include "level/TrapEffects.h"

#include "common/SpawnSystemHelper.h"
#include "host/core/Engine.h"

namespace traps {

void ShowEffect(host::GameObject* effect, host::Vec3 at, host::Quat rotation) {
  if (!effect) return;
  if (SpawnSystemHelper::Instance.get()) {
    SpawnSystemHelper::EnsurePreloaded(effect, 3);
    if (host::GameObject* o = SpawnSystemHelper::GetNextObject(effect, false)) {
      o->transform().setPosition(at);
      o->transform().setRotation(rotation);
      o->setActive(true);
      return;
    }
  }
  host::Engine::instance().instantiate(*effect, at, rotation);
}

}  // namespace traps
