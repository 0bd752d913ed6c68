#pragma once
// A small level built in code for the movement tests: ground, slopes, walls, one-way platforms
// and blocks, on the project's real layers ("Ground", "Platform") and tags ("Through").
#include <cmath>
#include <string>
#include <vector>

#include "host/components/Physics2D.h"
#include "host/core/Project.h"
#include "common/Controller2D.h"
#include "support/TestWorld.h"

namespace testlevel {

inline void loadProject() { host::Project::get().load(test::TestWorld::assetsDir() + "/project.json"); }
inline uint32_t groundMask() { return host::LayerMask::GetMask({"Ground", "Platform"}); }

inline host::GameObject* solid(test::TestWorld& world, const std::string& name, std::vector<host::Vec2> points,
                               const char* layer = "Ground") {
  host::GameObject* o = world.create(name);
  o->setLayer(host::LayerMask::NameToLayer(layer));
  // Switched off while the polygon gets its points: an empty polygon would be refused.
  o->setActive(false);
  auto* c = o->addComponent<host::PolygonCollider2D>();
  c->setPoints(std::move(points));
  o->setActive(true);
  return o;
}

// An axis-aligned box given by its corners.
inline host::GameObject* box(test::TestWorld& world, const std::string& name, host::Vec2 min, host::Vec2 max,
                             const char* layer = "Ground") {
  return solid(world, name, {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, layer);
}

// Flat ground with its top at y = 0.
inline host::GameObject* ground(test::TestWorld& world, float fromX = -50, float toX = 150) {
  return box(world, "Ground", {fromX, -5}, {toX, 0});
}

// A one-way plank tagged "Through" on the layer "Platform".
inline host::GameObject* plank(test::TestWorld& world, float fromX, float toX, float topY) {
  host::GameObject* o = box(world, "Plank", {fromX, topY - 0.1f}, {toX, topY}, "Platform");
  o->setTag("Through");
  return o;
}

// A ramp rising to the right from (footX, 0) at `degrees` up to `height`, then a flat top until
// `endX`.
inline host::GameObject* rampUp(test::TestWorld& world, float footX, float degrees, float height, float endX) {
  const float run = height / std::tan(degrees * host::kDeg2Rad);
  return solid(world, "RampUp", {{footX, -1}, {footX, 0}, {footX + run, height}, {endX, height}, {endX, -1}});
}

// A flat top from `startX` that falls to the right at `degrees` down to y = 0.
inline host::GameObject* rampDown(test::TestWorld& world, float startX, float topEndX, float degrees, float height) {
  const float run = height / std::tan(degrees * host::kDeg2Rad);
  return solid(world, "RampDown",
               {{startX, -1}, {startX, height}, {topEndX, height}, {topEndX + run, 0}, {topEndX + run, -1}});
}

// A character box like the player's: 0.7 x 1.4 with its origin at the feet.
inline Controller2D* character(test::TestWorld& world, host::Vec2 feet, const std::string& name = "Walker") {
  host::GameObject* o = world.create(name);
  o->setLayer(host::LayerMask::NameToLayer("Player"));
  o->transform().setPosition(feet);
  auto* box = o->addComponent<host::BoxCollider2D>();
  box->setSize({0.7f, 1.4f});
  box->setOffset({0, 0.7f});
  auto* c = o->addComponent<Controller2D>();
  c->collisionMask = groundMask();
  return c;
}

inline host::Vec2 feet(const Controller2D* c) { return c->transform().position(); }

}  // namespace testlevel
