#pragma once
// A small level for the enemy tests: flat ground on the real layers, a game manager in Playing,
// a spawn pool, and a player standing still where the test puts it. Enemies come from the real
// prefabs (assets/prefabs/enemies) or from JSON written in the test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "combat/Register.h"
#include "common/ICanTakeDamage.h"
#include "enemies/Enemy.h"
#include "enemies/Register.h"
#include "enemies/SmartEnemyGrounded.h"
#include "common/SpawnSystemHelper.h"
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

namespace enemytest {

// Stands in for anything an enemy attacks or looks for: a box on the layer "Player" that counts
// the damage it takes.
struct DamageCounter : host::Component, ICanTakeDamage {
  int hits = 0;
  int total = 0;
  void TakeDamage(int damage, host::Vec2, host::GameObject*, host::Vec3) override {
    ++hits;
    total += damage;
  }
};

// Counts the drop table's calls ("SpawnItem" sent to the enemy's object).
struct LootCounter : host::Component {
  int drops = 0;
  void SpawnItem() { ++drops; }
  static void operations(host::OpTable<LootCounter>& t) { t("SpawnItem", &LootCounter::SpawnItem); }
};

class EnemyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    testlevel::loadProject();
    host::registerEngineComponents();
    registerFlowComponents();
    registerPlayerComponents();
    registerCombatComponents();
    registerEnemiesComponents();
    host::Resources::loadAliases();
    host::Keyboard::install(&keys);
    host::Prefs::install(std::make_unique<host::MemoryPrefStore>());
    host::Time::setTimeScale(1);
    host::Random::seed(5);
    pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>();
    host::GameObject* gmObject = world.create("GameManager");
    gm = gmObject->addComponent<GameManager>();
  }
  void TearDown() override {
    host::Keyboard::install(nullptr);
    host::Prefs::install(nullptr);
  }

  // The hero, standing at `feet`, playing; the game manager knows it and is in Playing.
  Player* hero(host::Vec2 feet) {
    std::ostringstream json;
    json << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << feet.x << ", " << feet.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player", "maxHealth": 100}]})";
    host::GameObject* o = world.fromJson(json.str());
    player = o->getComponent<Player>();
    player->IPlay();
    gm->Player = player;
    gm->State = GameState::Playing;
    return player;
  }

  // A copy of a prefab (a path under assets/, without ".json") at `at`.
  host::GameObject* spawnPrefab(const std::string& prefab, host::Vec2 at) {
    host::GameObject* templ = host::Resources::loadTemplate(prefab);
    EXPECT_NE(templ, nullptr) << prefab;
    if (!templ) return nullptr;
    return world.engine().instantiate(*templ, host::Vec3(at), host::Quat{});
  }
  template <class T = SmartEnemyGrounded>
  T* enemy(const std::string& prefab, host::Vec2 at) {
    host::GameObject* o = spawnPrefab("prefabs/enemies/" + prefab, at);
    return o ? o->getComponent<T>() : nullptr;
  }

  // A target box of `size` with its bottom centre at `feet`, on the layer "Player".
  DamageCounter* target(host::Vec2 feet, host::Vec2 size = {0.7f, 1.4f}) {
    host::GameObject* o = world.create("Target");
    o->setLayer(host::LayerMask::NameToLayer("Player"));
    o->transform().setPosition(feet);
    auto* box = o->addComponent<host::BoxCollider2D>();
    box->setSize(size);
    box->setOffset({0, size.y / 2});
    return o->addComponent<DamageCounter>();
  }

  // A smart enemy written here: a 0.8 x 1.2 box on the layer "Enemies", its controller, a
  // look-ahead on "Player", then `components` (JSON objects, comma first) and the enemy's own
  // fields (`fields`, comma first).
  SmartEnemyGrounded* walker(host::Vec2 feet, const std::string& fields = "", const std::string& components = "",
                             const std::string& children = "") {
    std::ostringstream json;
    json << R"({"name": "Walker", "layer": "Enemies", "position": [)" << feet.x << ", " << feet.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.8, 1.2], "offset": [0, 0.6]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "CheckTargetHelper", "targetLayer": ["Player"], "detectDistance": 4, "width": 2,
           "numberLineCheck": 4})"
         << components << R"(,
          {"type": "SmartEnemyGrounded")"
         << fields << R"(}], "children": [)" << children << "]}";
    host::GameObject* o = world.fromJson(json.str());
    return o->getComponent<SmartEnemyGrounded>();
  }

  void frames(int n) { world.step(n); }
  void seconds(float s) { world.stepSeconds(s); }
  static float x(const host::Component* c) { return c->transform().position().x; }
  static float y(const host::Component* c) { return c->transform().position().y; }

  host::Input keys;
  test::TestWorld world;
  host::PhysicsModule& physics = world.addModule<host::PhysicsModule>();
  SpawnSystemHelper* pool = nullptr;
  GameManager* gm = nullptr;
  Player* player = nullptr;
};

}  // namespace enemytest
