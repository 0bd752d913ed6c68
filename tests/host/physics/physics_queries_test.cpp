// Ray, line, shape-cast and overlap queries: what the collision controller and the combat code
// rely on (exact distances and normals, hits from inside, masks, triggers, degenerate input).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_test_util.h"

namespace host {
namespace {

using testing::addBody;
using testing::addStaticBox;
using testing::boxDef;

constexpr float kEps = 1e-5f;
constexpr float kInf = std::numeric_limits<float>::infinity();
using testing::kNaN;

float slopeAngleOf(Vec2 normal) { return std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * kRad2Deg; }

ColliderDef polygonDef(std::vector<Vec2> points, uint64_t userData = 0) {
  ColliderDef def;
  def.shape = PolygonShape{std::move(points), {}};
  def.userData = userData;
  return def;
}

// ---- Slopes: the controller climbs by the angle of the hit normal ----

class SlopeNormals : public ::testing::TestWithParam<float> {};

TEST_P(SlopeNormals, RaysFromAboveAndFromTheSideSeeTheSlopeNormal) {
  const float angle = GetParam();
  const float rise = std::tan(angle * kDeg2Rad);
  PhysicsWorld world;
  // A ramp rising to the right from (0, 0) to (1, rise), placed away from the origin.
  const Vec2 at{40, 7};
  addBody(world, BodyType::Static, at, polygonDef({{0, 0}, {1, 0}, {1, rise}}));
  const Vec2 expected{-std::sin(angle * kDeg2Rad), std::cos(angle * kDeg2Rad)};

  auto down = world.raycast(at + Vec2{0.5f, rise + 1}, {0, -1}, 10);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->normal.x, expected.x, kEps);
  EXPECT_NEAR(down->normal.y, expected.y, kEps);
  EXPECT_NEAR(slopeAngleOf(down->normal), angle, 1e-3f);
  EXPECT_NEAR(down->distance, 1 + rise * 0.5f, 1e-4f);
  EXPECT_NEAR(down->point.y, at.y + rise * 0.5f, 1e-4f);

  const float height = rise * 0.25f;
  auto side = world.raycast(at + Vec2{-1, height}, {1, 0}, 5);
  ASSERT_TRUE(side);
  EXPECT_NEAR(slopeAngleOf(side->normal), angle, 1e-3f);
  EXPECT_NEAR(side->point.x, at.x + height / rise, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeNormals, ::testing::Values(20.0f, 45.0f, 80.0f));

// ---- All hits ----

TEST(PhysicsQueries, AllHitsAreSortedAndIncludeTheColliderTheRayStartsIn) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {1, 1}, 1);  // the caster's own box
  addStaticBox(world, {6, 0}, {1, 1}, 3);
  addStaticBox(world, {3, 0}, {1, 1}, 2);

  auto hits = world.raycastAll({0.2f, 0.1f}, {2, 0}, 10);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].userData, 1u);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, (Vec2{0.2f, 0.1f}));
  EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
  EXPECT_EQ(hits[1].userData, 2u);
  EXPECT_NEAR(hits[1].distance, 2.3f, kEps);
  EXPECT_NEAR(hits[1].fraction, 0.23f, kEps);
  EXPECT_EQ(hits[1].normal, (Vec2{-1, 0}));
  EXPECT_EQ(hits[2].userData, 3u);
  EXPECT_NEAR(hits[2].distance, 5.3f, kEps);

  // The nearest-hit form agrees, and a ray ending short of a box does not see it.
  auto nearest = world.raycast({1, 0.1f}, {1, 0}, 10);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->userData, 2u);
  EXPECT_EQ(world.raycastAll({1, 0.1f}, {1, 0}, 1.4f).size(), 0u);
}

TEST(PhysicsQueries, ACollidersPiecesGiveOneHitAtItsNearestEntry) {
  PhysicsWorld world;
  // A U lying open upward: a ray across it at arm height crosses the collider twice.
  addBody(world, BodyType::Static, {0, 0},
          polygonDef({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 7));
  auto hits = world.raycastAll({-1, 2}, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 1.0f, kEps);
  // From inside one arm: reported once, at 0.
  hits = world.raycastAll({0.5f, 2}, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST(PhysicsQueries, CallerBufferKeepsResultsAcrossLaterQueries) {
  PhysicsWorld world;
  addStaticBox(world, {3, 0}, {1, 1}, 2);
  std::vector<RaycastHit> mine;
  auto kept = world.raycastAll({0, 0}, {1, 0}, 10, kAllLayers, mine);
  EXPECT_TRUE(world.raycastAll({0, 5}, {1, 0}, 10).empty());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].userData, 2u);
}

TEST(PhysicsQueries, LayerMaskExcludesOtherLayers) {
  PhysicsWorld world;
  addStaticBox(world, {2, 0}, {1, 1}, 3, /*layer*/ 3);
  addStaticBox(world, {4, 0}, {1, 1}, 5, /*layer*/ 5);
  addStaticBox(world, {6, 0}, {1, 1}, 31, /*layer*/ 31);

  auto hits = world.raycastAll({0, 0}, {1, 0}, 10, (1u << 5) | (1u << 31));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].userData, 5u);
  EXPECT_EQ(hits[1].userData, 31u);
  EXPECT_FALSE(world.raycast({0, 0}, {1, 0}, 10, 1u << 4));
  EXPECT_EQ(world.circleCast({0, 0}, 0.2f, {1, 0}, 10, 1u << 3)->userData, 3u);
  EXPECT_EQ(world.overlapBoxAll({4, 0}, {10, 1}, 0, 1u << 31).size(), 1u);
}

TEST(PhysicsQueries, TriggersAreIgnoredUnlessTheWorldSaysOtherwise) {
  PhysicsWorld world;
  addStaticBox(world, {2, 0}, {1, 1}, 1, 0, /*trigger*/ true);
  addStaticBox(world, {5, 0}, {1, 1}, 2);
  EXPECT_FALSE(world.queriesHitTriggers());
  EXPECT_EQ(world.raycast({0, 0}, {1, 0}, 10)->userData, 2u);
  EXPECT_EQ(world.boxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0}, 10)->userData, 2u);
  EXPECT_TRUE(world.overlapPointAll({2, 0}).empty());

  world.setQueriesHitTriggers(true);
  EXPECT_EQ(world.raycast({0, 0}, {1, 0}, 10)->userData, 1u);
  EXPECT_EQ(world.raycastAll({0, 0}, {1, 0}, 10).size(), 2u);
  EXPECT_EQ(world.circleCast({0, 0}, 0.2f, {1, 0}, 10)->userData, 1u);
  EXPECT_EQ(world.overlapPointAll({2, 0}).size(), 1u);
}

// ---- Degenerate input never reaches the simulation library ----

struct BadRay {
  const char* name;
  Vec2 origin, direction;
  float distance;
  friend void PrintTo(const BadRay& r, std::ostream* os) { *os << r.name; }
};

class DegenerateRays : public ::testing::TestWithParam<BadRay> {};

TEST_P(DegenerateRays, AnswerNoHit) {
  const BadRay& ray = GetParam();
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {4, 4});  // the origins lie inside it: any real ray would hit
  EXPECT_FALSE(world.raycast(ray.origin, ray.direction, ray.distance));
  EXPECT_TRUE(world.raycastAll(ray.origin, ray.direction, ray.distance).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DegenerateRays,
    ::testing::Values(BadRay{"ZeroDirection", {0, 0}, {0, 0}, 5}, BadRay{"ZeroDistance", {0, 0}, {1, 0}, 0},
                      BadRay{"NegativeDistance", {0, 0}, {1, 0}, -2}, BadRay{"NaNDistance", {0, 0}, {1, 0}, kNaN},
                      BadRay{"NaNOrigin", {kNaN, 0}, {1, 0}, 5}, BadRay{"InfiniteOrigin", {0, kInf}, {1, 0}, 5},
                      BadRay{"InfiniteDirection", {0, 0}, {kInf, 0}, 5}, BadRay{"NaNDirection", {0, 0}, {0, kNaN}, 5},
                      BadRay{"TooShortToLeaveItsOrigin", {1.5f, 0}, {1, 0}, 1e-9f}),
    [](const ::testing::TestParamInfo<BadRay>& p) { return std::string(p.param.name); });

TEST(PhysicsQueries, DegenerateShapesAndLinesAnswerNoHit) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {4, 4});
  EXPECT_FALSE(world.linecast({1, 1}, {1, 1}));
  EXPECT_TRUE(world.linecastAll({kNaN, 1}, {1, 1}).empty());
  for (float radius : {0.0f, -1.0f, kNaN, kInf}) {
    EXPECT_FALSE(world.circleCast({3, 0}, radius, {-1, 0}, 5)) << radius;
    EXPECT_TRUE(world.overlapCircleAll({0, 0}, radius).empty()) << radius;
  }
  for (Vec2 size : {Vec2{0, 1}, Vec2{1, -1}, Vec2{kNaN, 1}}) {
    EXPECT_FALSE(world.boxCast({3, 0}, size, 0, {-1, 0}, 5));
    EXPECT_TRUE(world.overlapBoxAll({0, 0}, size, 0).empty());
  }
  EXPECT_FALSE(world.boxCast({3, 0}, {1, 1}, kNaN, {-1, 0}, 5));
  EXPECT_FALSE(world.circleCast({3, 0}, 0.5f, {-1, 0}, kNaN));
  EXPECT_FALSE(world.boxCast({3, 0}, {1, 1}, 0, {-1, 0}, -1));
  EXPECT_FALSE(world.circleCast({kNaN, 0}, 0.5f, {-1, 0}, 5));
  EXPECT_TRUE(world.overlapPointAll({kNaN, 0}).empty());
  // A shape cast moving nowhere is fine at distance 0 (an overlap test) but not beyond.
  EXPECT_TRUE(world.circleCast({0, 0}, 0.5f, {0, 0}, 0));
  EXPECT_FALSE(world.circleCast({0, 0}, 0.5f, {0, 0}, 1));
}

TEST(PhysicsQueries, InfiniteDistanceMeansUnlimited) {
  PhysicsWorld world;
  addStaticBox(world, {0, -500}, {10, 1}, 9);
  auto hit = world.raycast({0, 0}, {0, -1}, kInf);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userData, 9u);
  EXPECT_NEAR(hit->distance, 499.5f, 1e-3f);
}

// ---- Shape casts ----

TEST(PhysicsQueries, CircleAndBoxCastsStopExactlyAtTheSurface) {
  PhysicsWorld world;
  addStaticBox(world, {100, -0.5f}, {20, 1}, 1);  // top face at y = 0
  {
    auto hit = world.circleCast({100, 5}, 0.5f, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.45f, 1e-5f);
  }
  {
    auto hit = world.boxCast({100, 5}, {1, 1}, 0, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  }
  {
    // Turned 45 degrees the box lands on a corner half a diagonal below its centre.
    auto hit = world.boxCast({100, 5}, {1, 1}, 45, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit->point.x, 100.0f, 1e-3f);
  }
  // Too short to reach, or moving away: nothing.
  EXPECT_FALSE(world.circleCast({100, 5}, 0.5f, {0, -1}, 4.4f));
  EXPECT_FALSE(world.boxCast({100, 5}, {1, 1}, 0, {0, 1}, 10));
}

TEST(PhysicsQueries, DiagonalCircleCastAgainstACircle) {
  PhysicsWorld world;
  ColliderDef def;
  def.shape = CircleShape{1.0f, {}};
  def.userData = 4;
  addBody(world, BodyType::Static, {10, 10}, def);
  // Approaching along the diagonal, the centres meet at distance 1.5 apart.
  const Vec2 dir = Vec2{1, 1}.normalized();
  auto hit = world.circleCast(Vec2{10, 10} - dir * 5, 0.5f, dir, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -dir.x, 1e-3f);
  EXPECT_NEAR(hit->normal.y, -dir.y, 1e-3f);
  EXPECT_NEAR(Vec2::distance(hit->point, {10, 10}), 1.0f, 1e-3f);
}

TEST(PhysicsQueries, CastsStartingInsideAndZeroDistanceCastsReportDistanceZero) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {2, 2}, 1);
  addStaticBox(world, {5, 0}, {2, 2}, 2);
  auto hits = world.circleCastAll({0.5f, 0}, 0.25f, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].userData, 1u);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, (Vec2{0.5f, 0}));
  EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
  EXPECT_NEAR(hits[1].distance, 3.25f, 1e-4f);

  // Distance 0: the melee check "circle cast of length 0" is an overlap test with hit points.
  auto overlap = world.circleCastAll({1.2f, 0}, 0.25f, {1, 0}, 0);
  ASSERT_EQ(overlap.size(), 1u);
  EXPECT_EQ(overlap[0].userData, 1u);
  EXPECT_EQ(overlap[0].point, (Vec2{1.2f, 0}));
  EXPECT_TRUE(world.boxCastAll({2.5f, 0}, {0.5f, 0.5f}, 0, {1, 0}, 0).empty());
  EXPECT_EQ(world.boxCastAll({2.5f, 0}, {3.2f, 0.5f}, 0, {1, 0}, 0).size(), 2u);
}

// ---- Overlaps ----

TEST(PhysicsQueries, OverlapsAnswerEveryTouchedColliderInIdOrder) {
  PhysicsWorld world;
  ColliderId a = addStaticBox(world, {0, 0}, {1, 1}, 1).collider;
  ColliderId b = addStaticBox(world, {2, 0}, {1, 1}, 2).collider;
  ColliderDef circle;
  circle.shape = CircleShape{0.5f, {}};
  circle.userData = 3;
  addBody(world, BodyType::Static, {0, 3}, circle);

  auto ids = [](std::span<const OverlapHit> hits) {
    std::vector<uint64_t> out;
    for (const auto& h : hits) out.push_back(h.userData);
    return out;
  };
  EXPECT_EQ(ids(world.overlapCircleAll({1, 0}, 0.6f)), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(ids(world.overlapCircleAll({1, 0}, 0.4f)), (std::vector<uint64_t>{}));
  // A thin box turned 90 degrees reaches up to the circle but not sideways to the boxes.
  EXPECT_EQ(ids(world.overlapBoxAll({1, 1.5f}, {3, 0.2f}, 90)), (std::vector<uint64_t>{}));
  EXPECT_EQ(ids(world.overlapBoxAll({0, 1.5f}, {3, 0.2f}, 90)), (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(ids(world.overlapPointAll({0, 3.4f})), (std::vector<uint64_t>{3}));
  EXPECT_EQ(ids(world.overlapPointAll({0.6f, 3.4f})), (std::vector<uint64_t>{}));
  auto hits = world.overlapPointAll({2.4f, 0.4f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, b);
  EXPECT_NE(hits[0].collider, a);
}

// ---- Geometry kinds and placement ----

TEST(PhysicsQueries, EdgeChainsAreSolidFromBothSides) {
  PhysicsWorld world;
  ColliderDef chain;
  chain.shape = ChainShape{{{0, 0}, {4, 0}, {8, 2}}, {}, false};
  chain.userData = 5;
  addBody(world, BodyType::Static, {0, 0}, chain);
  auto fromAbove = world.raycast({2, 1}, {0, -1}, 5);
  auto fromBelow = world.raycast({2, -1}, {0, 1}, 5);
  ASSERT_TRUE(fromAbove && fromBelow);
  EXPECT_EQ(fromAbove->normal, (Vec2{0, 1}));
  EXPECT_EQ(fromBelow->normal, (Vec2{0, -1}));
  // Points on a segment are not inside anything.
  EXPECT_TRUE(world.overlapPointAll({2, 0}).empty());
  EXPECT_EQ(world.overlapCircleAll({6, 1}, 0.1f).size(), 1u);
}

TEST(PhysicsQueries, MovedAndScaledStaticCollidersAreSeenByTheNextQuery) {
  PhysicsWorld world;
  auto box = addStaticBox(world, {0, 0}, {1, 1}, 1);
  world.setBodyTransform(box.body, {10, 0}, 0);
  EXPECT_FALSE(world.raycast({-2, 0}, {1, 0}, 4));
  EXPECT_NEAR(world.raycast({5, 0}, {1, 0}, 10)->distance, 4.5f, kEps);

  world.setBodyTransform(box.body, {10, 0}, 0, {3, 1});  // three units wide now
  EXPECT_NEAR(world.raycast({5, 0}, {1, 0}, 10)->distance, 3.5f, kEps);
  auto bounds = world.colliderBounds(box.collider);
  ASSERT_TRUE(bounds);
  EXPECT_NEAR(bounds->x, 8.5f, kEps);
  EXPECT_NEAR(bounds->w, 3.0f, kEps);
  EXPECT_NEAR(bounds->h, 1.0f, kEps);  // exact: no simulation skin around it
}

TEST(PhysicsQueries, NegativeScaleMirrorsASlope) {
  PhysicsWorld world;
  auto ramp = addBody(world, BodyType::Static, {0, 0}, polygonDef({{0, 0}, {1, 0}, {1, 1}}));
  world.setBodyTransform(ramp.body, {0, 0}, 0, {-1, 1});  // now rises to the left
  auto hit = world.raycast({-0.5f, 3}, {0, -1}, 5);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.x, std::sqrt(0.5f), kEps);
  EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), kEps);
  EXPECT_NEAR(hit->point.y, 0.5f, kEps);
}

TEST(PhysicsQueries, SyncCallbackRunsBeforeEachQueryAndNeverRecurses) {
  PhysicsWorld world;
  auto box = addStaticBox(world, {0, 0}, {1, 1}, 1);
  Vec2 objectPosition{0, 0};
  int calls = 0;
  world.setSyncCallback([&] {
    ++calls;
    world.setBodyTransform(box.body, objectPosition, 0);
    world.raycast({0, 0}, {1, 0}, 1);  // a query from inside the sync must not sync again
  });
  objectPosition = {0, 4};
  auto hit = world.raycast({0, 0}, {0, 1}, 10);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, kEps);
  world.overlapPointAll({0, 4});
  world.step(0.02f);
  EXPECT_EQ(calls, 3);
}

TEST(PhysicsQueries, HitsCarryTheCollidersTagFlagsAndUserData) {
  PhysicsWorld world;
  ColliderDef def = boxDef({1, 1}, 77);
  def.tag = 12;
  def.flags = 0x5;
  auto placed = addBody(world, BodyType::Static, {2, 0}, def);
  auto hit = world.raycast({0, 0}, {1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, placed.collider);
  EXPECT_EQ(hit->userData, 77u);
  EXPECT_EQ(hit->tag, 12u);
  EXPECT_EQ(hit->flags, 0x5u);
  world.setEnabled(placed.collider, false);
  EXPECT_FALSE(world.raycast({0, 0}, {1, 0}, 5));
  EXPECT_FALSE(world.colliderBounds(placed.collider));
}

// ---- Queries walk one tree per layer: every change must reach the right tree ----

// What a ray along the x axis and an overlap around it see, as user data in hit order.
std::vector<uint64_t> seenAlongX(PhysicsWorld& world, uint32_t mask) {
  std::vector<uint64_t> seen;
  for (const RaycastHit& h : world.raycastAll({-5, 0}, {1, 0}, 20, mask)) seen.push_back(h.userData);
  const size_t rayHits = seen.size();
  EXPECT_EQ(world.overlapBoxAll({5, 0}, {20, 1}, 0, mask).size(), rayHits) << "ray and overlap disagree";
  return seen;
}

using Seen = std::vector<uint64_t>;

TEST(PhysicsQueries, QueriesFollowEveryChangeToACollider) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {1, 1}, 1, /*layer*/ 0);
  auto box = addStaticBox(world, {4, 0}, {1, 1}, 2, /*layer*/ 6);
  const uint32_t six = 1u << 6, nine = 1u << 9;

  world.setLayer(box.collider, 9);
  EXPECT_EQ(seenAlongX(world, six), Seen{});
  EXPECT_EQ(seenAlongX(world, nine), Seen{2});

  world.setEnabled(box.collider, false);
  EXPECT_EQ(seenAlongX(world, kAllLayers), Seen{1});
  world.setEnabled(box.collider, true);
  EXPECT_EQ(seenAlongX(world, kAllLayers), (Seen{1, 2}));

  world.setBodyEnabled(box.body, false);
  EXPECT_EQ(seenAlongX(world, nine), Seen{});
  world.setBodyTransform(box.body, {-3, 0}, 0);  // moved while switched off
  world.setBodyEnabled(box.body, true);
  EXPECT_EQ(seenAlongX(world, kAllLayers), (Seen{2, 1}));

  ASSERT_TRUE(world.setShape(box.collider, CircleShape{0.5f, {}}));
  EXPECT_NEAR(world.raycast({-5, 0}, {1, 0}, 20, nine)->distance, 1.5f, kEps);

  world.setTrigger(box.collider, true);
  EXPECT_EQ(seenAlongX(world, kAllLayers), Seen{1});
  world.setQueriesHitTriggers(true);
  EXPECT_EQ(seenAlongX(world, nine), Seen{2});

  world.destroyCollider(box.collider);
  EXPECT_EQ(seenAlongX(world, kAllLayers), Seen{1});
  // The freed slot comes back on another layer; nothing of the old entry may linger.
  ColliderDef again = boxDef({1, 1}, 3, /*layer*/ 6);
  world.createCollider(box.body, again);
  EXPECT_EQ(seenAlongX(world, nine), Seen{});
  EXPECT_EQ(seenAlongX(world, six), Seen{3});

  world.destroyBody(box.body);
  EXPECT_EQ(seenAlongX(world, kAllLayers), Seen{1});
}

// A walker stepping a little each frame keeps its tree box for a while; the box must still cover
// it exactly, walking either way, after a reversal and after a teleport.
TEST(PhysicsQueries, WalkersAreHitAtTheirExactEdgeEveryFrame) {
  PhysicsWorld world;
  auto walker = addStaticBox(world, {0, 0}, {1, 1}, 7, /*layer*/ 4);
  auto frame = [&](float x) {
    world.setBodyTransform(walker.body, {x, 0}, 0);
    auto fromLeft = world.raycast({x - 3, 0}, {1, 0}, 10, 1u << 4);
    auto fromRight = world.raycast({x + 3, 0.2f}, {-1, 0}, 10, 1u << 4);
    ASSERT_TRUE(fromLeft && fromRight) << "walker lost at x = " << x;
    EXPECT_NEAR(fromLeft->distance, 2.5f, 1e-4f) << x;
    EXPECT_NEAR(fromRight->distance, 2.5f, 1e-4f) << x;
    EXPECT_FALSE(world.raycast({x + 0.51f, 5}, {0, -1}, 10, 1u << 4)) << "stale place still hit at " << x;
  };
  float x = 0;
  for (int i = 0; i < 60; ++i) frame(x += 0.07f);
  for (int i = 0; i < 60; ++i) frame(x -= 0.13f);
  frame(x = 300);
  for (int i = 0; i < 20; ++i) frame(x += 0.4f);
}

TEST(PhysicsQueries, SimulatedBodiesAreFoundWhereTheStepLeftThem) {
  PhysicsWorld world;
  addStaticBox(world, {0, -0.5f}, {20, 1}, 1);
  auto falling = addBody(world, BodyType::Dynamic, {0, 5}, boxDef({1, 1}, 2, /*layer*/ 3));
  for (int i = 0; i < 120; ++i) world.step(1.0f / 60.0f);
  const float top = world.bodyPosition(falling.body).y + 0.5f;
  ASSERT_LT(top, 1.1f);  // it has landed
  auto hit = world.raycast({0, 8}, {0, -1}, 10, 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, top, 1e-4f);
  EXPECT_TRUE(world.overlapPointAll({0, top - 0.1f}, 1u << 3).size() == 1);
}

// The nearest hit is the nearest of all layers asked for, whichever layer is walked first.
TEST(PhysicsQueries, NearestHitIsTheNearestOverAllMaskedLayers) {
  PhysicsWorld world;
  addStaticBox(world, {6, 0}, {1, 1}, 2, /*layer*/ 2);
  addStaticBox(world, {3, 0}, {1, 1}, 7, /*layer*/ 7);
  addStaticBox(world, {9, 0}, {1, 1}, 0, /*layer*/ 0);
  addStaticBox(world, {-2, 0}, {2, 2}, 12, /*layer*/ 12);  // the rays from -2 start inside it
  const uint32_t masks[] = {kAllLayers, (1u << 2) | (1u << 7), (1u << 0) | (1u << 2), 1u << 12};
  for (uint32_t mask : masks) {
    for (Vec2 origin : {Vec2{0, 0}, Vec2{-2, 0}, Vec2{4, 0.3f}, Vec2{12, 0}}) {
      for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}}) {
        auto all = world.raycastAll(origin, dir, 20, mask);
        std::vector<RaycastHit> everything(all.begin(), all.end());
        auto nearest = world.raycast(origin, dir, 20, mask);
        ASSERT_EQ(nearest.has_value(), !everything.empty()) << mask << " " << origin.x << " " << dir.x;
        if (nearest) {
          EXPECT_EQ(nearest->userData, everything.front().userData) << mask << " " << origin.x << " " << dir.x;
          EXPECT_NEAR(nearest->distance, everything.front().distance, kEps);
        }
      }
    }
  }
}

}  // namespace
}  // namespace host
