#include "flow/LevelManager.h"

#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/MapReload.h"
#include "flow/Register.h"
#include "common/FarEnemies.h"
#include "host/components/LevelMap.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/data/Resources.h"

namespace {

host::GameObject* spawnMap(const host::GameObject& mapTemplate) {
  host::GameObject* map = host::Engine::instance().instantiate(mapTemplate, host::Vec3{}, host::Quat::identity());
  if (LevelMapType* type = LevelMapType::AttachTo(map))
    if (FarEnemies::Sleep) FarEnemies::Sleep(map, type->enemyActiveDistance);
  return map;
}

}  // namespace

std::string LevelManager::LevelMapName(int level) {
  return "LevelMap/Final Level/Level Map " + std::to_string(level);
}

void LevelManager::Awake() {
  Instance = this;
  applyFlowLaunchOptions();

  // A scene laid out with its level inside keeps it (a map placed from the level editor counts,
  // and gets its level settings here).
  host::Engine& engine = host::Engine::instance();
  LevelMapType* own = engine.findObjectOfType<LevelMapType>();
  if (!own)
    if (auto* placed = engine.findObjectOfType<host::LevelMapSettings>()) own = LevelMapType::AttachTo(placed->gameObject());
  if (own) {
    host::Log::error("Notice: There are a Level on this scene!");
    return;
  }

  const std::string& testMap = host::Launch::get().mapFile;
  if (!testMap.empty()) {
    if (host::GameObject* t = host::Resources::loadTemplate(testMap))
      builtMap_ = spawnMap(*t);
    else
      host::Log::error("LevelManager: the test map '" + testMap + "' could not be loaded");
    if (host::Launch::get().reloadMap) flow::MapReload::instance().watch(testMap);
    return;
  }

  // A level chosen on the command line counts as chosen, like one picked in the menus (where the
  // tuning object comes from).
  if (DefaultValue::Instance || GlobalValue::levelPlaying > 0) {
    const std::string name = LevelMapName(GlobalValue::levelPlaying);
    if (host::GameObject* t = host::Resources::loadTemplate(name))
      builtMap_ = spawnMap(*t);
    else
      host::Log::error("LevelManager: no level map resource named '" + name + "'; the level has no map");
    return;
  }

  if (testLevelMap) builtMap_ = spawnMap(*testLevelMap);
}

void LevelManager::Start() {
  // The camera follower's class belongs to the camera code; it is found here by its data name so
  // this file does not depend on it.
  Camera.reset();
  for (const auto& object : host::Engine::instance().activeScene().objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& c : object->components())
      if (c->type().name == "CameraFollow") {
        Camera = c.get();
        return;
      }
  }
}

void LevelManager::Update() {
  if (!host::Launch::get().reloadMap || host::Launch::get().mapFile.empty()) return;
  // After a reload the hero is put back once every object of the new level has started.
  flow::MapReload::instance().restorePlayer();
  flow::MapReload::instance().update();
}

void LevelManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}
