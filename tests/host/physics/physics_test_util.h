#pragma once
#include <limits>
// Small builders shared by the physics tests.
#include <gtest/gtest.h>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"

namespace host::testing {

struct Placed {
  BodyId body;
  ColliderId collider;
};

// One physics step of the game (50 Hz), and the not-a-number the tests feed in.
inline constexpr float kStep = 1.0f / 50.0f;
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

inline Placed addBody(PhysicsWorld& world, BodyType type, Vec2 position, const ColliderDef& def) {
  BodyDef bd;
  bd.type = type;
  bd.position = position;
  BodyId body = world.createBody(bd);
  return {body, world.createCollider(body, def)};
}

inline ColliderDef boxDef(Vec2 size, uint64_t userData = 0, int layer = 0, bool trigger = false) {
  ColliderDef def;
  def.shape = BoxShape{size, {}, 0};
  def.userData = userData;
  def.layer = layer;
  def.isTrigger = trigger;
  return def;
}

inline Placed addStaticBox(PhysicsWorld& world, Vec2 center, Vec2 size, uint64_t userData = 0, int layer = 0,
                           bool trigger = false) {
  return addBody(world, BodyType::Static, center, boxDef(size, userData, layer, trigger));
}

// Captures log lines for the test's lifetime, without echoing them.
struct LogCapture {
  LogCapture() {
    Log::setEcho(false);
    Log::clearCaptured();
    Log::startCapture();
  }
  ~LogCapture() {
    Log::stopCapture();
    Log::clearCaptured();
    Log::setEcho(true);
  }
  int errors() const {
    int n = 0;
    for (const auto& line : Log::captured()) n += line.level == LogLevel::Error;
    return n;
  }
};

}  // namespace host::testing
