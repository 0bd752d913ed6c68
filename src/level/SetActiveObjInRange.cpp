#include "level/SetActiveObjInRange.h"

#include "flow/GameManager.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kRangeCheckEvery = 0.3f;  // seconds
constexpr size_t kListenerScratch = 16;

void AddDescendants(GameObject* o, std::vector<Ref<GameObject>>& out) {
  for (GameObject* child : o->children()) {
    out.emplace_back(child);
    AddDescendants(child, out);
  }
}
}  // namespace

void SetActiveObjInRange::SleepFarEnemies(GameObject* mapRoot, float distance) {
  if (!mapRoot || distance <= 0) return;
  std::vector<Ref<GameObject>> enemies;
  // Objects of the map are prefab roots: their parts come and go with them.
  auto visit = [&](auto&& self, GameObject* o) -> void {
    if (o->getComponent<SetActiveObjInRange>()) return;  // placed by hand: that range decides
    if (o->tag() == "Enemy") {
      enemies.emplace_back(o);
      return;
    }
    for (GameObject* child : o->children()) self(self, child);
  };
  for (GameObject* child : mapRoot->children()) visit(visit, child);
  if (enemies.empty()) return;
  GameObject* holder = Engine::instance().createObject("Enemy activity range");
  holder->setParent(mapRoot, false);
  auto* range = holder->addComponent<SetActiveObjInRange>();
  range->distanceActiveContainer = distance;
  range->listGameObjects = std::move(enemies);
}

void SetActiveObjInRange::Start() {
  if (listGameObjects.empty()) AddDescendants(gameObject(), listGameObjects);
  missedRespawn_.assign(listGameObjects.size(), 0);
  listeners_.reserve(kListenerScratch);
}

void SetActiveObjInRange::IPlay() {
  // A second IPlay with no game over in between would otherwise leave two checks running.
  if (check_) stopCoroutine(check_);
  check_ = startCoroutine(CheckCo());
}

void SetActiveObjInRange::IGameOver() {
  if (check_) stopCoroutine(check_);
  check_ = {};
}

void SetActiveObjInRange::IOnRespawn() {
  // The objects that are off now miss this respawn: remember it for when they come back.
  missedRespawn_.resize(listGameObjects.size(), 0);
  for (size_t i = 0; i < listGameObjects.size(); ++i)
    if (GameObject* o = listGameObjects[i].get(); o && !o->activeInHierarchy()) missedRespawn_[i] = 1;
}

Coroutine SetActiveObjInRange::CheckCo() {
  while (true) {
    const GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->State == GameState::Playing) CheckRange();
    co_await WaitForSeconds{kRangeCheckEvery};
  }
}

void SetActiveObjInRange::CheckRange() {
  Player* player = level::ScenePlayer();
  if (!player) return;
  const Vec2 p = player->transform().position();
  const float limit2 = distanceActiveContainer * distanceActiveContainer;
  missedRespawn_.resize(listGameObjects.size(), 0);
  for (size_t i = 0; i < listGameObjects.size(); ++i) {
    GameObject* o = listGameObjects[i].get();
    if (!o) continue;
    const Vec2 d = Vec2(o->transform().position()) - p;
    // Squares save a root: at range 20, an object 12 across and 16 up gives 144 + 256 = 400, not
    // below 400, so it is off.
    const bool near = d.x * d.x + d.y * d.y < limit2;
    if (near == o->activeSelf()) continue;
    o->setActive(near);
    if (near && missedRespawn_[i]) {
      missedRespawn_[i] = 0;
      if (o->activeInHierarchy()) TellRespawnTo(o);
    }
  }
}

void SetActiveObjInRange::TellRespawnTo(GameObject* o) {
  listeners_.clear();
  o->getComponentsInChildren(listeners_);
  // Gathered first: a listener may remove or restore its object while it hears the event.
  for (IListener* l : listeners_)
    if (auto* c = dynamic_cast<Component*>(l); c && c->isActiveAndEnabled()) l->IOnRespawn();
}
