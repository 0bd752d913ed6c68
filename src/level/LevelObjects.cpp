#include "level/LevelObjects.h"

#include <climits>

#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "player/Player.h"
#include "player/PlayerTriggerZone.h"

namespace level {

namespace {
// Copies of an effect kept in the pool: enough for a handful of pick-ups taken together.
constexpr int kEffectPoolSize = 4;
}  // namespace

Player* PlayerOf(host::Collider2D* other) {
  host::GameObject* o = other ? other->gameObject() : nullptr;
  if (!o) return nullptr;
  if (auto* p = o->getComponent<Player>()) return p;
  // The trigger zone counts as the player; other children (the magnet's field) do not.
  if (auto* zone = o->getComponent<PlayerTriggerZone>()) return zone->player.get();
  return nullptr;
}

Player* ScenePlayer() {
  if (GameManager* gm = GameManager::Instance.get(); gm && gm->Player) return gm->Player.get();
  return host::Engine::instance().findObjectOfType<Player>();
}

int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

void PlaceEffect(host::GameObject* effect, host::Vec3 at) {
  if (!effect) return;
  if (SpawnSystemHelper::Instance) {
    SpawnSystemHelper::EnsurePreloaded(effect, kEffectPoolSize);
    if (host::GameObject* copy = SpawnSystemHelper::GetNextObject(effect, true)) copy->transform().setPosition(at);
    return;
  }
  host::Engine::instance().instantiate(*effect, at, host::Quat{});
}

}  // namespace level
