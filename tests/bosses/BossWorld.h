#pragma once
// A small arena for the boss shot tests: flat ground with its top at y = 0 on the real layers, a
// game manager in Playing, a spawn pool, the hero standing where the test puts it, and the
// shipped prefabs of assets/prefabs/bosses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bosses/Register.h"
#include "bosses/ShotLauncher.h"
#include "combat/Register.h"
#include "common/SpawnSystemHelper.h"
#include "enemies/Register.h"
#include "flow/GameManager.h"
#include "flow/Register.h"
#include "host/components/EngineComponents.h"
#include "host/components/Keyboard.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "host/input/Input.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/PrefStore.h"
#include "player/Player.h"
#include "player/Register.h"
#include "player/TestLevel.h"
#include "support/TestWorld.h"

namespace bosstest {

class BossWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    testlevel::loadProject();
    host::registerEngineComponents();
    registerFlowComponents();
    registerPlayerComponents();
    registerCombatComponents();
    registerEnemiesComponents();
    registerBossesComponents();
    host::Resources::loadAliases();
    host::Keyboard::install(&keys);
    host::Prefs::install(std::make_unique<host::MemoryPrefStore>());
    host::Time::setTimeScale(1);
    host::Random::seed(5);
    pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>();
    gm = world.create("GameManager")->addComponent<GameManager>();
    gm->State = GameState::Playing;
  }
  void TearDown() override {
    host::Keyboard::install(nullptr);
    host::Prefs::install(nullptr);
  }

  void ground(float fromX = -50, float toX = 50) { testlevel::ground(world, fromX, toX); }

  // The hero with its feet at `feet`, playing, full health 100; the game manager knows it.
  Player* hero(host::Vec2 feet) {
    std::ostringstream json;
    json << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << feet.x << ", " << feet.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player", "maxHealth": 100}]})";
    player = world.fromJson(json.str())->getComponent<Player>();
    player->IPlay();
    gm->Player = player;
    return player;
  }

  // A shipped prefab of the boss shots, as a template (prefabs/bosses/NAME).
  static host::GameObject* templ(const std::string& name) {
    host::GameObject* t = host::Resources::loadTemplate("prefabs/bosses/" + name);
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  // A launcher at `at` firing the template `shot`, set up by the JSON fields `fields` (comma
  // first), launching once right away and then only every 100 s.
  ShotLauncher* launcher(const std::string& shot, host::Vec2 at, const std::string& fields = "") {
    std::ostringstream json;
    json << R"({"name": "Launcher", "position": [)" << at.x << ", " << at.y
         << R"(], "components": [{"type": "ShotLauncher", "shot": {"prefab": "prefabs/bosses/)" << shot
         << R"("}, "interval": 100, "firstDelay": 0)" << fields << "}]}";
    return world.fromJson(json.str())->getComponent<ShotLauncher>();
  }

  // The live (switched on) copies the pool holds of a template.
  std::vector<host::GameObject*> live(host::GameObject* t) const {
    std::vector<host::GameObject*> out;
    for (const auto& ref : pool->instantiatedObjects[t->instanceId()])
      if (host::GameObject* o = ref.get(); o && o->activeSelf()) out.push_back(o);
    return out;
  }

  // How many copies of a template the pool has handed out so far (while fewer than it holds):
  // effects switch themselves off quickly, so counting live ones would miss them.
  int handedOut(host::GameObject* t) const {
    auto it = pool->poolCursors.find(t->instanceId());
    return it == pool->poolCursors.end() ? 0 : it->second;
  }

  void seconds(float s) { world.stepSeconds(s); }
  static host::Vec2 at(const host::GameObject* o) { return o->transform().position(); }
  static host::Vec2 at(const host::Component* c) { return c->transform().position(); }

  host::Input keys;
  test::TestWorld world;
  host::PhysicsModule& physics = world.addModule<host::PhysicsModule>();
  SpawnSystemHelper* pool = nullptr;
  GameManager* gm = nullptr;
  Player* player = nullptr;
};

}  // namespace bosstest
