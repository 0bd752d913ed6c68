#pragma once
// A headless world with one player built from the built-in defaults (plus chosen fields), its
// trigger zone child, and helpers to step frames with keys held.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "TestLevel.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "host/components/EngineComponents.h"
#include "host/components/Keyboard.h"
#include "host/prefs/PrefStore.h"
#include "player/Player.h"
#include "player/Register.h"

class PlayerWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    testlevel::loadProject();
    host::registerEngineComponents();
    registerPlayerComponents();
    registerEnemiesComponents();
    registerCameraComponents();
    host::Keyboard::install(&keys);
    host::Prefs::store().deleteAll();
  }
  void TearDown() override { host::Keyboard::install(nullptr); }

  // A player with the built-in defaults plus `extra` Player fields, feet at `at`, playing.
  Player* spawn(host::Vec2 at, const std::string& extra = "") {
    std::ostringstream json;
    json << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << at.x << ", " << at.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player", "centerPoint": {"object": "Center"},
           "imageCharacterSprite": {"object": "Sprite", "component": "SpriteRenderer"})"
         << (extra.empty() ? "" : ", ") << extra << R"(}],
        "children": [
          {"name": "Center", "position": [0, 0.7]},
          {"name": "Zone", "layer": "Trigger", "components": [
            {"type": "BoxCollider2D", "size": [0.8, 1.5], "offset": [0, 0.7], "isTrigger": true},
            {"type": "PlayerTriggerZone"}]},
          {"name": "Sprite", "components": [
            {"type": "SpriteRenderer", "size": [1, 1.5], "pivot": [0.5, 0]},
            {"type": "Animator", "controller": "anim/player.json"}]}]})";
    host::GameObject* o = world.fromJson(json.str());
    Player* p = o->getComponent<Player>();
    p->IPlay();
    return p;
  }

  // One frame: last frame's key edges cleared, this frame's keys fed, the frame run.
  void frame(std::initializer_list<const char*> down = {}, std::initializer_list<const char*> up = {}) {
    keys.beginFrame();
    for (const char* k : down) keys.keyDown(k);
    for (const char* k : up) keys.keyUp(k);
    world.step(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  static float x(Player* p) { return p->transform().position().x; }
  static float y(Player* p) { return p->transform().position().y; }
  static float right(Player* p) { return p->controller->bounds().max().x; }

  host::Input keys;
  test::TestWorld world;
  host::PhysicsModule& physics = world.addModule<host::PhysicsModule>();
};
