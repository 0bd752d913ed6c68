// Colliders at rest (static bodies left where they were made or placed a while ago) are queried
// through a grid, colliders that move through trees. Both must answer every query exactly alike,
// and a body must be found at its new place the moment it is placed, whichever side it is on.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "physics_test_util.h"

namespace host {
namespace {

using testing::addStaticBox;
using testing::kStep;

// Steps after which a body placed once has surely come to rest (it takes half a second).
constexpr int kRestSteps = 40;

// A level-like world: ground runs, ramps, round rocks, an edge-chain outline, floating blocks on a
// second layer, a trigger, and a floor far larger than the grid takes (it stays in a tree).
void buildLevel(PhysicsWorld& world) {
  std::mt19937 rng(42);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto add = [&](Vec2 at, ColliderShape shape, int layer = 0, bool trigger = false) {
    BodyDef bd;
    bd.position = at;
    BodyId body = world.createBody(bd);
    ColliderDef def;
    def.shape = std::move(shape);
    def.layer = layer;
    def.isTrigger = trigger;
    def.userData = static_cast<uint64_t>(world.colliderCount() + 1);
    world.createCollider(body, def);
  };
  for (float x = 0; x < 120;) {
    const float w = pick(1, 6), h = pick(1, 4);
    add({x + w / 2, h / 2}, BoxShape{{w, h}, {}, 0});
    if (pick(0, 1) < 0.3f) add({x, h}, PolygonShape{{{0, 0}, {w, 0}, {w, w * 0.4f}}, {}});
    x += w;
  }
  for (int i = 0; i < 30; ++i) add({pick(0, 120), pick(6, 20)}, BoxShape{{pick(1, 5), pick(0.3f, 2)}, {}, pick(0, 45)}, 1);
  for (int i = 0; i < 15; ++i) add({pick(0, 120), pick(4, 12)}, CircleShape{pick(0.2f, 1.5f), {}});
  add({0, 0}, ChainShape{{{-5, 0}, {-5, 25}, {60, 30}, {125, 25}, {125, 0}}, {}, false});
  add({30, 8}, BoxShape{{4, 4}, {}, 0}, 0, true);
  add({60, -20}, BoxShape{{400, 2}, {}, 0});
}

// Moves every body away and back: the same world, but all of it freshly placed (not at rest).
void placeEverythingAgain(PhysicsWorld& world, int bodies) {
  for (uint32_t i = 0; i < static_cast<uint32_t>(bodies); ++i) {
    const BodyId body{i, 1};
    const Vec2 at = world.bodyPosition(body);
    const float angle = world.bodyAngle(body);
    world.setBodyTransform(body, at + Vec2{1, 0}, angle);
    world.setBodyTransform(body, at, angle);
  }
}

void expectSameHits(std::span<const RaycastHit> a, std::span<const RaycastHit> b, const char* what, int query) {
  ASSERT_EQ(a.size(), b.size()) << what << " #" << query;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].collider, b[i].collider) << what << " #" << query;
    EXPECT_EQ(a[i].distance, b[i].distance) << what << " #" << query;
    EXPECT_EQ(a[i].point, b[i].point) << what << " #" << query;
    EXPECT_EQ(a[i].normal, b[i].normal) << what << " #" << query;
  }
}

void expectSameOverlaps(std::span<const OverlapHit> a, std::span<const OverlapHit> b, const char* what, int query) {
  ASSERT_EQ(a.size(), b.size()) << what << " #" << query;
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].collider, b[i].collider) << what << " #" << query;
}

TEST(RestingColliders, AnswerEveryQueryAsMovingOnesDo) {
  PhysicsWorld resting, placed;
  buildLevel(resting);
  buildLevel(placed);
  placeEverythingAgain(placed, placed.bodyCount());
  resting.setQueriesHitTriggers(true);
  placed.setQueriesHitTriggers(true);

  std::mt19937 rng(7);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const Vec2 axes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  std::vector<RaycastHit> a, b;
  int hits = 0;
  for (int q = 0; q < 3000; ++q) {
    const Vec2 origin{pick(-10, 130), pick(-25, 35)};
    // Short probes along the axes, as the controllers cast, and long rays in any direction (those
    // walk the grid cell by cell), some of them endless.
    const bool shortProbe = q % 2 == 0;
    const Vec2 dir = shortProbe ? axes[q % 4] : Vec2{pick(-1, 1), pick(-1, 1)};
    const float length = shortProbe ? pick(0.01f, 2) : (q % 7 == 1 ? INFINITY : pick(2, 150));
    const uint32_t mask = q % 5 == 0 ? 0b10u : kAllLayers;

    expectSameHits(resting.raycastAll(origin, dir, length, mask, a), placed.raycastAll(origin, dir, length, mask, b),
                   "raycastAll", q);
    hits += static_cast<int>(a.size());
    auto n1 = resting.raycast(origin, dir, length, mask);
    auto n2 = placed.raycast(origin, dir, length, mask);
    ASSERT_EQ(n1.has_value(), n2.has_value()) << "raycast #" << q;
    if (n1) expectSameHits({&*n1, 1}, {&*n2, 1}, "raycast", q);

    const float radius = pick(0.05f, 1.5f);
    const float cast = q % 3 == 0 ? 0 : pick(0.1f, 6);
    expectSameHits(resting.circleCastAll(origin, radius, dir, cast, mask, a),
                   placed.circleCastAll(origin, radius, dir, cast, mask, b), "circleCastAll", q);
    const Vec2 size{pick(0.1f, 3), pick(0.1f, 3)};
    const float angle = pick(0, 90);
    expectSameHits(resting.boxCastAll(origin, size, angle, dir, cast, mask, a),
                   placed.boxCastAll(origin, size, angle, dir, cast, mask, b), "boxCastAll", q);

    // Areas from a point to far larger than the grid scans cell by cell.
    const Vec2 area = q % 11 == 0 ? Vec2{pick(40, 300), pick(20, 80)} : Vec2{pick(0.1f, 8), pick(0.1f, 8)};
    expectSameOverlaps(resting.overlapBoxAll(origin, area, 0, mask), placed.overlapBoxAll(origin, area, 0, mask),
                       "overlapBoxAll", q);
    expectSameOverlaps(resting.overlapCircleAll(origin, radius * 3, mask),
                       placed.overlapCircleAll(origin, radius * 3, mask), "overlapCircleAll", q);
    expectSameOverlaps(resting.overlapPointAll(origin, mask), placed.overlapPointAll(origin, mask),
                       "overlapPointAll", q);
    if (HasFailure()) return;
  }
  EXPECT_GT(hits, 1000);  // the rays really met the level
}

TEST(RestingColliders, ABodyIsFoundWhereItWasLastPlaced) {
  PhysicsWorld world;
  const auto ground = addStaticBox(world, {0, -0.5f}, {4, 1}, 1);
  auto groundBelow = [&](float x) {
    auto hit = world.raycast({x, 2}, {0, -1}, 5);
    return hit && hit->collider == ground.collider ? hit->point.y : NAN;
  };
  auto stepFor = [&](int steps) {
    for (int i = 0; i < steps; ++i) world.step(kStep);
  };
  // At rest since it was made.
  EXPECT_FLOAT_EQ(groundBelow(0), 0);
  EXPECT_TRUE(std::isnan(groundBelow(10)));
  // Placed: found at the new place by the very next query, then after it has come to rest.
  world.setBodyTransform(ground.body, {10, 0.5f}, 0);
  EXPECT_FLOAT_EQ(groundBelow(10), 1);
  EXPECT_TRUE(std::isnan(groundBelow(0)));
  stepFor(kRestSteps);
  EXPECT_FLOAT_EQ(groundBelow(10), 1);
  EXPECT_TRUE(std::isnan(groundBelow(0)));
  // Placed every step (a walker): always where it was put last.
  for (int i = 0; i < kRestSteps; ++i) {
    world.setBodyTransform(ground.body, {20.0f + static_cast<float>(i) * 0.1f, -0.5f}, 0);
    world.step(kStep);
    EXPECT_FLOAT_EQ(groundBelow(20.0f + static_cast<float>(i) * 0.1f), 0) << i;
  }
  // Made simulated and back to static while at rest.
  stepFor(kRestSteps);
  world.setBodyType(ground.body, BodyType::Kinematic);
  world.setLinearVelocity(ground.body, {0, 5});
  world.step(kStep);
  EXPECT_NEAR(groundBelow(23.9f), 0.1f, 1e-4f);
  world.setLinearVelocity(ground.body, {});
  world.setBodyType(ground.body, BodyType::Static);
  stepFor(kRestSteps);
  EXPECT_NEAR(groundBelow(23.9f), 0.1f, 1e-4f);
  // Switched off and on, reshaped, and removed while at rest.
  world.setEnabled(ground.collider, false);
  EXPECT_TRUE(std::isnan(groundBelow(23.9f)));
  world.setEnabled(ground.collider, true);
  EXPECT_NEAR(groundBelow(23.9f), 0.1f, 1e-4f);
  world.setShape(ground.collider, BoxShape{{4, 3}, {}, 0});
  EXPECT_NEAR(groundBelow(23.9f), 1.1f, 1e-4f);
  // Removed while waiting to come to rest; a new body takes its place in the world's lists.
  world.setBodyTransform(ground.body, {0, -0.5f}, 0);
  world.destroyBody(ground.body);
  EXPECT_FALSE(world.raycast({0, 2}, {0, -1}, 5));
  const auto next = addStaticBox(world, {5, -0.5f}, {2, 1}, 2);
  world.setBodyTransform(next.body, {6, -0.5f}, 0);
  stepFor(kRestSteps);
  auto hit = world.raycast({6, 2}, {0, -1}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, next.collider);
  EXPECT_FALSE(world.raycast({0, 2}, {0, -1}, 5));
}

}  // namespace
}  // namespace host
