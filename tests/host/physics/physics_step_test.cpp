// The step: trigger enter/stay/exit over several steps for every body type, and simulated
// contacts (landing, sleeping, collision enter).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "physics_test_util.h"

namespace host {
namespace {

using testing::addBody;
using testing::addStaticBox;
using testing::boxDef;
using testing::LogCapture;

using testing::kStep;

// This step's trigger events as sorted "Kind self<-other" lines (user data as names).
std::vector<std::string> events(const PhysicsWorld& world) {
  // Each event becomes one line: a collider with user data 1 that starts to overlap user data 2
  // gives "Enter 1<-2", and the other side gives "Enter 2<-1". Comparing whole lists therefore
  // also catches surplus events.
  std::vector<std::string> out;
  for (const TriggerEvent& e : world.triggerEvents()) {
    const char* kind = e.kind == TriggerEventKind::Enter ? "Enter" : e.kind == TriggerEventKind::Stay ? "Stay" : "Exit";
    out.push_back(std::string(kind) + " " + std::to_string(e.selfUserData) + "<-" + std::to_string(e.otherUserData));
  }
  // Sorting makes the checks independent of the order the world reports in. Expected lists must be
  // written in text order: Enter before Exit before Stay, then by user data.
  std::sort(out.begin(), out.end());
  return out;
}

using Lines = std::vector<std::string>;

// A static trigger zone (user data 1) and a static box (user data 2) placed by the caller, the
// situation of a pick-up and a character moved by its controller.
struct TriggerScene {
  // The world must stay the first member: members are initialised in declaration order, and both
  // boxes below are created in it.
  PhysicsWorld world;
  testing::Placed zone = addStaticBox(world, {0, 0}, {2, 2}, 1, 0, true);
  testing::Placed mover = addStaticBox(world, {10, 0}, {1, 1}, 2);
  void moveTo(Vec2 p) { world.setBodyTransform(mover.body, p, 0); }
};

TEST(PhysicsTriggers, EnterThenStayEachStepThenExit) {
  TriggerScene s;
  s.world.step(kStep);
  EXPECT_TRUE(events(s.world).empty());

  // The zone reaches x = 1 and the mover's left edge is now at 1.2 - 0.5 = 0.7, so they overlap by
  // 0.3.
  s.moveTo({1.2f, 0});
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Enter 1<-2", "Enter 2<-1"}));
  for (int i = 0; i < 3; ++i) {
    s.world.step(kStep);
    EXPECT_EQ(events(s.world), (Lines{"Stay 1<-2", "Stay 2<-1"})) << "step " << i;
  }
  s.moveTo({0.5f, 0.5f});  // moving about inside is still a stay
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Stay 1<-2", "Stay 2<-1"}));

  s.moveTo({1.6f, 0});  // 0.1 clear of the zone's edge
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Exit 1<-2", "Exit 2<-1"}));
  s.world.step(kStep);
  EXPECT_TRUE(events(s.world).empty());
}

TEST(PhysicsTriggers, EventsCarryIdsOfBothSides) {
  TriggerScene s;
  s.moveTo({0, 0});
  s.world.step(kStep);
  auto list = s.world.triggerEvents();
  ASSERT_EQ(list.size(), 2u);
  for (const TriggerEvent& e : list) {
    // The test does not assume which side is reported first; it finds the side from the id and
    // expects the opposite values for the other one.
    const bool zoneSide = e.self == s.zone.collider;
    EXPECT_EQ(e.other, zoneSide ? s.mover.collider : s.zone.collider);
    EXPECT_EQ(e.selfUserData, zoneSide ? 1u : 2u);
  }
}

// Whatever takes a collider away while it is inside: the other side hears the exit, it hears nothing.
struct Removal {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing; each gets the
  // scene to act on as its argument.
  void (*remove)(TriggerScene&);
  friend void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }
};

class TriggerRemoval : public ::testing::TestWithParam<Removal> {};

TEST_P(TriggerRemoval, OtherSideExitsAndTheRemovedSideHearsNothing) {
  TriggerScene s;
  s.moveTo({0, 0});
  s.world.step(kStep);
  // The removal happens between two steps, after the enter has been reported, so its exit has to
  // show up in the next step's events.
  GetParam().remove(s);
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Exit 1<-2"}));
  s.world.step(kStep);
  EXPECT_TRUE(events(s.world).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerRemoval,
    ::testing::Values(Removal{"Disabled", [](TriggerScene& s) { s.world.setEnabled(s.mover.collider, false); }},
                      Removal{"Destroyed", [](TriggerScene& s) { s.world.destroyCollider(s.mover.collider); }},
                      Removal{"BodyDestroyed", [](TriggerScene& s) { s.world.destroyBody(s.mover.body); }},
                      Removal{"BodyDisabled", [](TriggerScene& s) { s.world.setBodyEnabled(s.mover.body, false); }}),
    [](const ::testing::TestParamInfo<Removal>& p) { return std::string(p.param.name); });

// The mirror case of the removals above: here the zone goes away, so the mover is the side that
// hears the exit.
TEST(PhysicsTriggers, DisablingTheTriggerItselfExitsTheOtherSideOnly) {
  TriggerScene s;
  s.moveTo({0, 0});
  s.world.step(kStep);
  s.world.setEnabled(s.zone.collider, false);
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Exit 2<-1"}));
  // Back on while still overlapping: a fresh enter.
  s.world.setEnabled(s.zone.collider, true);
  // The contact ended while the zone was off, so the same overlap must start over with Enter and
  // not carry on as Stay.
  s.world.step(kStep);
  EXPECT_EQ(events(s.world), (Lines{"Enter 1<-2", "Enter 2<-1"}));
}

TEST(PhysicsTriggers, ASlotReusedByANewColliderIsANewContact) {
  TriggerScene s;
  s.moveTo({0, 0});
  s.world.step(kStep);
  // Only the collider goes; its body stays and takes the new collider at the same place, with no
  // step in between.
  s.world.destroyCollider(s.mover.collider);
  ColliderDef def = boxDef({1, 1}, 3);
  ColliderId fresh = s.world.createCollider(s.mover.body, def);
  // The new collider gets the old index but an id that compares unequal. Tracking contacts by
  // index alone would report Stay here instead of an exit and an enter.
  EXPECT_EQ(fresh.index, s.mover.collider.index);
  EXPECT_NE(fresh, s.mover.collider);
  s.world.step(kStep);
  // The exit still names user data 2, although that collider was destroyed before the step ran.
  EXPECT_EQ(events(s.world), (Lines{"Enter 1<-3", "Enter 3<-1", "Exit 1<-2"}));
}

TEST(PhysicsTriggers, CollisionMatrixDecidesWhichLayersMeet) {
  PhysicsWorld world;
  std::array<uint32_t, kPhysicsLayerCount> matrix;
  matrix.fill(kAllLayers);
  // A pair of layers is held in two places, bit 7 of row 4 and bit 4 of row 7. Both are cleared,
  // since a one-sided change is logged as an error in the matrix.
  matrix[4] &= ~(1u << 7);
  matrix[7] &= ~(1u << 4);
  world.setCollisionMatrix(matrix);
  addStaticBox(world, {0, 0}, {2, 2}, 1, /*layer*/ 4, true);
  auto other = addStaticBox(world, {0, 0}, {1, 1}, 2, /*layer*/ 7);
  addStaticBox(world, {0, 0}, {1, 1}, 3, /*layer*/ 8);
  world.step(kStep);
  // Boxes 2 and 3 overlap as well, but neither is a trigger, so that pair gives no trigger events.
  EXPECT_EQ(events(world), (Lines{"Enter 1<-3", "Enter 3<-1"}));

  // Moving a collider onto a layer that meets the trigger starts the contact; a matrix change ends it.
  world.setLayer(other.collider, 8);
  world.step(kStep);
  EXPECT_EQ(events(world), (Lines{"Enter 1<-2", "Enter 2<-1", "Stay 1<-3", "Stay 3<-1"}));
  // Both boxes are on layer 8 by now, so clearing the 4 and 8 pair ends two contacts at once: four
  // exits, two for each contact.
  matrix[4] &= ~(1u << 8);
  matrix[8] &= ~(1u << 4);
  world.setCollisionMatrix(matrix);
  world.step(kStep);
  EXPECT_EQ(events(world), (Lines{"Exit 1<-2", "Exit 1<-3", "Exit 2<-1", "Exit 3<-1"}));
}

TEST(PhysicsTriggers, AsymmetricMatrixIsLoggedAndKeepsTheLayersApart) {
  LogCapture log;
  PhysicsWorld world;
  std::array<uint32_t, kPhysicsLayerCount> matrix;
  matrix.fill(kAllLayers);
  // Row 2 drops layer 3 while row 3 still keeps layer 2. One refusal is enough to keep the pair
  // apart when asked in either order.
  matrix[2] &= ~(1u << 3);
  world.setCollisionMatrix(matrix);
  EXPECT_EQ(Log::countContaining("layers 2 and 3"), 1);
  EXPECT_FALSE(world.layersCollide(2, 3));
  EXPECT_FALSE(world.layersCollide(3, 2));
  EXPECT_TRUE(world.layersCollide(3, 3));
}

TEST(PhysicsTriggers, TwoTriggersMeetButCollidersOfOneBodyDoNot) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {2, 2}, 1, 0, true);
  auto second = addStaticBox(world, {1, 0}, {2, 2}, 2, 0, true);
  // This box spans x from 0.5 to 1.5, so it overlaps both triggers. Only the first one, on another
  // body, may give events with it; no line pairs 2 with 3.
  world.createCollider(second.body, boxDef({1, 1}, 3));  // a solid box on the second trigger's body
  world.step(kStep);
  EXPECT_EQ(events(world), (Lines{"Enter 1<-2", "Enter 1<-3", "Enter 2<-1", "Enter 3<-1"}));
}

TEST(PhysicsTriggers, AFallingBodyPassesThroughATriggerWithEnterAndExit) {
  PhysicsWorld world;
  addStaticBox(world, {0, 0}, {4, 1}, 1, 0, true);
  auto falling = addBody(world, BodyType::Dynamic, {0, 3}, boxDef({0.5f, 0.5f}, 2));
  std::vector<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    for (const auto& line : events(world)) {
      // Searching from position 0 makes this a test for the prefix. Stay lines are dropped because
      // their number depends on how many steps the body spends inside.
      if (line.rfind("Stay", 0) != 0) seen.push_back(line);
    }
  }
  EXPECT_EQ(seen, (Lines{"Enter 1<-2", "Enter 2<-1", "Exit 1<-2", "Exit 2<-1"}));
  EXPECT_LT(world.bodyPosition(falling.body).y, -1.0f);  // triggers never stop a body
}

TEST(PhysicsTriggers, TriggerOnAMovingKinematicBody) {
  PhysicsWorld world;
  BodyDef bd;
  bd.type = BodyType::Kinematic;
  bd.position = {-3, 0};
  // The boxes overlap while the sweeper's centre is between x = -1 and x = 1. From -3 at 10
  // units/s it enters after about 0.2 s and leaves after about 0.4 s, which the loop must outlast.
  bd.linearVelocity = {10, 0};
  BodyId sweeper = world.createBody(bd);
  world.createCollider(sweeper, boxDef({1, 1}, 1, 0, true));
  addStaticBox(world, {0, 0}, {1, 1}, 2);
  int enters = 0, exits = 0;
  for (int i = 0; i < 50; ++i) {
    world.step(kStep);
    for (const TriggerEvent& e : world.triggerEvents()) {
      enters += e.kind == TriggerEventKind::Enter;
      exits += e.kind == TriggerEventKind::Exit;
    }
  }
  // One contact counts twice because both sides get an event; a contact that flickered on the way
  // through would give more.
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(exits, 2);
}

// Contacts are decided by the real shapes, not their bounding boxes; touching counts.
struct ShapePair {
  const char* name;
  ColliderShape trigger;
  // An offset from the trigger's body, which the test puts at (50, 20), not a world position.
  Vec2 otherAt;
  ColliderShape other;
  float otherAngle;
  bool touching;
  friend void PrintTo(const ShapePair& p, std::ostream* os) { *os << p.name; }
};

class TriggerShapes : public ::testing::TestWithParam<ShapePair> {};

TEST_P(TriggerShapes, OverlapIsExact) {
  const ShapePair& p = GetParam();
  PhysicsWorld world;
  ColliderDef zone;
  zone.shape = p.trigger;
  zone.isTrigger = true;
  addBody(world, BodyType::Static, {50, 20}, zone);
  ColliderDef other;
  other.shape = p.other;
  auto placed = addBody(world, BodyType::Static, {0, 0}, other);
  world.setBodyTransform(placed.body, Vec2{50, 20} + p.otherAt, p.otherAngle);
  world.step(kStep);
  // Both sides report the enter, so a touching pair gives two events.
  EXPECT_EQ(world.triggerEvents().size(), p.touching ? 2u : 0u);
}

// The half widths are 1 and 0.5, so two unturned boxes side by side touch when their centres are
// 1.5 apart.
const ColliderShape kBox2 = BoxShape{{2, 2}, {}, 0};
const ColliderShape kBox1 = BoxShape{{1, 1}, {}, 0};
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerShapes,
    ::testing::Values(
        ShapePair{"CircleOffTheBoxCorner", kBox2, {1.3f, 1.3f}, CircleShape{0.4f, {}}, 0, false},
        ShapePair{"CircleOverTheBoxCorner", kBox2, {1.3f, 1.3f}, CircleShape{0.45f, {}}, 0, true},
        ShapePair{"BoxesApart", kBox2, {1.502f, 0}, kBox1, 0, false},
        ShapePair{"BoxesTouching", kBox2, {1.5f, 0}, kBox1, 0, true},
        ShapePair{"TurnedBoxOffTheCorner", kBox2, {1.6f, 1.6f}, kBox1, 45, false},
        ShapePair{"TurnedBoxOverTheCorner", kBox2, {1.2f, 1.2f}, kBox1, 45, true},
        ShapePair{"CirclesApart", CircleShape{0.5f, {}}, {1.002f, 0}, CircleShape{0.5f, {}}, 0, false},
        ShapePair{"CirclesOverlapping", CircleShape{0.5f, {}}, {0.998f, 0}, CircleShape{0.5f, {}}, 0, true},
        ShapePair{"RampUnderTheBox", kBox2, {0.5f, -1.5f}, PolygonShape{{{-1, -1}, {1, -1}, {1, 1}}, {}}, 0, true},
        ShapePair{"RampBesideTheBox", kBox2, {2.6f, 0}, PolygonShape{{{-1, -1}, {1, -1}, {1, 1}}, {}}, 0, false}),
    [](const ::testing::TestParamInfo<ShapePair>& p) { return std::string(p.param.name); });

// ---- Simulated contacts ----

TEST(PhysicsSimulation, AFallingBoxLandsOnTheGroundAndFallsAsleep) {
  PhysicsWorld world;
  addStaticBox(world, {0, -0.5f}, {20, 1});
  auto box = addBody(world, BodyType::Dynamic, {0, 4}, boxDef({1, 1}));
  world.step(kStep);
  // The static ground is not listed, only the body that the simulation moved.
  ASSERT_EQ(world.movedBodies().size(), 1u);
  EXPECT_EQ(world.movedBodies()[0], box.body);
  int steps = 1;
  // The limit ends the loop if the box never falls asleep; the check after it then fails instead
  // of the test hanging.
  while (world.isAwake(box.body) && steps < 500) {
    world.step(kStep);
    ++steps;
  }
  EXPECT_FALSE(world.isAwake(box.body));
  world.step(kStep);
  EXPECT_TRUE(world.movedBodies().empty());  // asleep: nothing to copy back
  EXPECT_NEAR(world.bodyPosition(box.body).y, 0.5f, 0.02f);
  EXPECT_NEAR(world.bodyAngle(box.body), 0.0f, 0.1f);
  EXPECT_LT(steps, 200);  // about 0.9 s of fall plus the half second it takes to fall asleep
}

TEST(PhysicsSimulation, CollisionEnterComesOnceToBothSidesWithPointNormalAndVelocity) {
  PhysicsWorld world;
  auto ground = addStaticBox(world, {0, -0.5f}, {20, 1}, 1);
  auto box = addBody(world, BodyType::Dynamic, {2, 1}, boxDef({1, 1}, 2));
  world.setLinearVelocity(box.body, {0, -5});
  std::vector<CollisionEvent> all;
  for (int i = 0; i < 50; ++i) {
    world.step(kStep);
    // The world's list covers one step only, so the events are gathered over the whole run. That
    // way a repeated enter from the resting box would be noticed.
    all.insert(all.end(), world.collisionEvents().begin(), world.collisionEvents().end());
  }
  ASSERT_EQ(all.size(), 2u);
  for (const CollisionEvent& e : all) {
    const bool boxSide = e.self == box.collider;
    EXPECT_EQ(e.other, boxSide ? ground.collider : box.collider);
    EXPECT_EQ(e.otherUserData, boxSide ? 1u : 2u);
    EXPECT_NEAR(e.point.x, 2.0f, 0.01f);
    EXPECT_NEAR(e.point.y, 0.0f, 0.02f);
    // The normal points from the other collider towards self: up for the box, down for the ground.
    // The relative velocity below is likewise self's minus the other's, so its sign flips too.
    EXPECT_NEAR(e.normal.y, boxSide ? 1.0f : -1.0f, 1e-4f);
    // Thrown down at 5 units/s from 0.5 above the ground, gravity adds about 0.9 on the way.
    EXPECT_NEAR(e.relativeVelocity.y, boxSide ? -5.9f : 5.9f, 0.25f);
    EXPECT_NEAR(e.relativeVelocity.x, 0.0f, 1e-4f);
  }
}

TEST(PhysicsSimulation, LayersThatDoNotCollideFallThroughEachOther) {
  PhysicsWorld world;
  std::array<uint32_t, kPhysicsLayerCount> matrix;
  matrix.fill(kAllLayers);
  matrix[1] = ~(1u << 2);
  matrix[2] = ~(1u << 1);
  world.setCollisionMatrix(matrix);
  addStaticBox(world, {0, -0.5f}, {20, 1}, 1, /*layer*/ 1);
  auto box = addBody(world, BodyType::Dynamic, {0, 1}, boxDef({1, 1}, 2, /*layer*/ 2));
  for (int i = 0; i < 60; ++i) world.step(kStep);
  // The ground's underside is at y = -1, so a centre below -2 means the box went right through.
  // The event check after it sees only the last step.
  EXPECT_LT(world.bodyPosition(box.body).y, -2.0f);
  EXPECT_TRUE(world.collisionEvents().empty());
}

TEST(PhysicsSimulation, BadTimeStepIsLoggedAndSkipped) {
  LogCapture log;
  PhysicsWorld world;
  auto box = addBody(world, BodyType::Dynamic, {0, 1}, boxDef({1, 1}));
  // NaN makes every ordered comparison false, so a plain check for a negative step would let it
  // through; hence both inputs are tried.
  world.step(std::numeric_limits<float>::quiet_NaN());
  world.step(-kStep);
  EXPECT_EQ(log.errors(), 2);
  EXPECT_EQ(world.bodyPosition(box.body), (Vec2{0, 1}));
}

TEST(PhysicsStep, ABodyFallingOutOfTheWorldIsStoppedAndSaidOnce) {
  LogCapture log;
  PhysicsWorld world;
  world.setGravity({0, -9.81f});
  // It starts 10 units above the edge at y = -100000 and at 500 units/s crosses it after about
  // 0.02 s, leaving nearly all the steps to show that it stays stopped.
  testing::Placed faller = addBody(world, BodyType::Dynamic, {0, -99990}, boxDef({1, 1}));
  world.setLinearVelocity(faller.body, {0, -500});
  for (int i = 0; i < 200; ++i) world.step(kStep);
  const Vec2 at = world.bodyPosition(faller.body);
  EXPECT_LT(at.y, -100000.0f);
  EXPECT_GT(at.y, -100000.0f - 20);  // stopped within a step of the edge, not 200 steps on
  // Exactly zero although gravity is set and many steps follow, so the body is not picking up
  // speed again.
  EXPECT_EQ(world.linearVelocity(faller.body), (Vec2{0, 0}));
  EXPECT_EQ(Log::countContaining("left the world"), 1);
}

}  // namespace
}  // namespace host
