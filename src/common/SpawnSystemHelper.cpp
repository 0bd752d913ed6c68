#include "common/SpawnSystemHelper.h"

#include <string>

#include "host/core/Engine.h"
#include "host/core/Log.h"

using namespace host;

namespace {
std::string describe(const GameObject* o) {
  return "'" + o->name() + "' (ID:" + std::to_string(o->instanceId()) + ")";
}
// Copies wait out of sight, above the level, until a caller places them.
constexpr Vec3 kParkingPosition{0, 100, 0};
}  // namespace

void SpawnSystemHelper::Awake() {
  if (Instance && Instance.get() != this)
    Log::warning("SpawnSystemHelper: there should be only one spawn pool per scene; '" + gameObject()->path() +
                 "' replaces '" + Instance->gameObject()->path() + "'");
  Instance = this;
}

void SpawnSystemHelper::Start() {
  allObjectsLoaded = false;
  if (objectsToPreloadTimes.size() < objectsToPreload.size())
    Log::error("SpawnSystemHelper on '" + gameObject()->path() + "': " + std::to_string(objectsToPreload.size()) +
               " templates but only " + std::to_string(objectsToPreloadTimes.size()) +
               " copy counts; templates without a count get no copies");
  for (size_t i = 0; i < objectsToPreload.size(); ++i) {
    GameObject* source = objectsToPreload[i].get();
    if (!source) {
      Log::error("SpawnSystemHelper on '" + gameObject()->path() + "': template " + std::to_string(i) +
                 " is missing; nothing pooled for it");
      continue;
    }
    PreloadObject(source, i < objectsToPreloadTimes.size() ? objectsToPreloadTimes[i] : 0);
  }
  allObjectsLoaded = true;
}

void SpawnSystemHelper::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

bool SpawnSystemHelper::AllObjectsLoaded() { return Instance && Instance->allObjectsLoaded; }

void SpawnSystemHelper::PreloadObject(GameObject* sourceObj, int poolSize) {
  if (!sourceObj) {
    Log::error("SpawnSystemHelper.PreloadObject: no template given");
    return;
  }
  SpawnSystemHelper* pool = Instance.get();
  if (!pool) {
    Log::error("SpawnSystemHelper.PreloadObject: there is no spawn pool in this scene to preload " +
               describe(sourceObj));
    return;
  }
  const int64_t id = sourceObj->instanceId();
  auto& copies = pool->instantiatedObjects[id];  // new templates start with an empty list...
  pool->poolCursors.try_emplace(id, 0);         // ...and a cursor at the first copy
  if (poolSize > 0) copies.reserve(copies.size() + static_cast<size_t>(poolSize));
  for (int i = 0; i < poolSize; ++i) {
    GameObject* copy =
        Engine::instance().instantiate(*sourceObj, kParkingPosition, sourceObj->transform().rotation());
    copy->setActive(false);
    copies.push_back(copy);
  }
}

void SpawnSystemHelper::EnsurePreloaded(GameObject* sourceObj, int poolSize) {
  SpawnSystemHelper* pool = Instance.get();
  if (!sourceObj || !pool || pool->poolCursors.contains(sourceObj->instanceId())) return;
  PreloadObject(sourceObj, poolSize);
}

GameObject* SpawnSystemHelper::GetNextObject(GameObject* sourceObj, bool activateObject) {
  if (!sourceObj) {
    Log::error("SpawnSystemHelper.GetNextObject: no template given");
    return nullptr;
  }
  SpawnSystemHelper* pool = Instance.get();
  const int64_t id = sourceObj->instanceId();
  if (!pool || !pool->poolCursors.contains(id)) {
    Log::error("SpawnSystemHelper: the object " + describe(sourceObj) + " hasn't been preloaded");
    return nullptr;
  }
  auto cursor = pool->poolCursors.find(id);
  auto& copies = pool->instantiatedObjects[id];
  if (copies.empty()) return nullptr;  // preloaded with no copies: nothing to hand out
  const int c = cursor->second;
  cursor->second = c + 1 >= static_cast<int>(copies.size()) ? 0 : c + 1;
  GameObject* copy = copies[static_cast<size_t>(c)].get();
  // A copy destroyed by someone else (e.g. with a scene object it was parented to) is gone.
  if (!copy) return nullptr;
  if (activateObject) copy->setActive(true);
  return copy;
}

void SpawnSystemHelper::UnloadObjects(GameObject* sourceObj) {
  if (!sourceObj) return;
  SpawnSystemHelper* pool = Instance.get();
  const int64_t id = sourceObj->instanceId();
  if (!pool || !pool->instantiatedObjects.contains(id)) {
    Log::warning("SpawnSystemHelper: there aren't any preloaded objects for " + describe(sourceObj) + " to unload");
    return;
  }
  auto list = pool->instantiatedObjects.find(id);
  auto& copies = list->second;
  while (!copies.empty()) {
    Engine::instance().destroy(copies.back().get());
    copies.pop_back();
  }
  pool->instantiatedObjects.erase(list);
  pool->poolCursors.erase(id);
}
