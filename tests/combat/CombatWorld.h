#pragma once
// A headless world for the combat tests: the project's layers, physics, a spawn pool, a game
// manager, in-memory progress and analytics, and small damageable dummies that record their hits.
#include <sstream>
#include <string>
#include <vector>

#include "camera/Register.h"
#include "combat/Register.h"
#include "common/ICanTakeDamage.h"
#include "enemies/Register.h"
#include "common/SpawnSystemHelper.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/Register.h"
#include "host/components/EngineComponents.h"
#include "host/components/Physics2D.h"
#include "host/core/Project.h"
#include "host/core/TypeInfo.h"
#include "player/Register.h"

namespace combattest {

// Anything that can be hurt: counts the hits and keeps the last one.
struct Dummy : host::Component, ICanTakeDamage {
  int hits = 0;
  int damage = 0;  // of the last hit
  host::Vec2 force;
  host::GameObject* instigator = nullptr;
  host::Vec3 point;
  void TakeDamage(int d, host::Vec2 f, host::GameObject* by, host::Vec3 at) override {
    ++hits;
    damage = d;
    force = f;
    instigator = by;
    point = at;
  }
};

inline void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  host::registerEngineComponents();
  registerFlowComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
  registerCombatComponents();
  host::registerComponent<Dummy>();
}

class CombatWorld : public test::FlowWorld {
 public:
  CombatWorld() {
    host::Project::get().load(assetsDir() + "/project.json");
    registerAll();
    addModule<host::PhysicsModule>();
    pool = create("SpawnPool")->addComponent<SpawnSystemHelper>();
    gm = fromJson(R"({"name": "GameManager", "components": [{"type": "GameManager",
        "playerLayer": "Player", "enemyLayer": "Enemies", "groundLayer": ["Ground", "Platform"]}]})")
             ->getComponent<GameManager>();
    gm->State = GameState::Playing;
  }

  // An axis-aligned box on a layer, with an optional component type.
  host::GameObject* box(const std::string& name, host::Vec2 centre, host::Vec2 size, const char* layer = "Ground",
                        const std::string& components = "") {
    std::ostringstream j;
    j << R"({"name": ")" << name << R"(", "layer": ")" << layer << R"(", "position": [)" << centre.x << ", "
      << centre.y << R"(], "components": [{"type": "BoxCollider2D", "size": [)" << size.x << ", " << size.y << "]}"
      << (components.empty() ? "" : ", ") << components << "]}";
    return fromJson(j.str());
  }
  host::GameObject* wall(float x) { return box("Wall", {x, 0}, {1, 20}); }
  Dummy* dummy(host::Vec2 centre, const char* layer = "Enemies", host::Vec2 size = {1, 2}) {
    return box("Dummy", centre, size, layer, R"({"type": "Dummy"})")->getComponent<Dummy>();
  }

  // A switched-off object tree to copy from, as the level data's templates are.
  host::GameObject* templateFrom(const std::string& json) {
    host::GameObject* t = fromJson(json);
    t->setActive(false);
    return t;
  }

  host::Vec2 at(const host::GameObject* o) const { return o->transform().position(); }

  SpawnSystemHelper* pool = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace combattest
