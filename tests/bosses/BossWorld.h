#pragma once
// The boss shot tests' arena: the enemy tests' small level (the real layers, a game manager in
// Playing, a spawn pool, the hero standing where the test puts it) with flat ground at y = 0 and
// the shipped prefabs of assets/prefabs/bosses.
#include <sstream>
#include <string>
#include <vector>

#include "bosses/Register.h"
#include "bosses/ShotLauncher.h"
#include "common/SpawnSystemHelper.h"
#include "enemies/EnemyWorld.h"
#include "host/core/Engine.h"
#include "host/data/Resources.h"
#include "player/TestLevel.h"

namespace bosstest {

class BossWorld : public enemytest::EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    registerBossesComponents();
    gm->State = GameState::Playing;
  }

  void ground(float fromX = -50, float toX = 50) { testlevel::ground(world, fromX, toX); }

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

  static host::Vec2 at(const host::GameObject* o) { return o->transform().position(); }
  static host::Vec2 at(const host::Component* c) { return c->transform().position(); }

};

}  // namespace bosstest
