// Bodies, colliders and joints: checked ids, bad input, simulated body controls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_test_util.h"

namespace host {
namespace {

using testing::addBody;
using testing::addStaticBox;
using testing::boxDef;
using testing::LogCapture;

using testing::kStep;
using testing::kNaN;

// Makes a falling 1 x 1 box. The collider's id is not kept, as the collider belongs to the body
// and goes when the body is destroyed.
BodyId dynamicBody(PhysicsWorld& world, Vec2 position, float gravityScale = 1) {
  BodyDef def;
  def.type = BodyType::Dynamic;
  def.position = position;
  def.gravityScale = gravityScale;
  BodyId body = world.createBody(def);
  world.createCollider(body, boxDef({1, 1}));  // 1 kg at density 1
  return body;
}

// An id outlives the thing it names. Getters then answer with zero values and setters do nothing,
// and this has to hold even after the slot has been given to a new body.
TEST(PhysicsIds, StaleIdsAnswerNoneAndReusedSlotsGetNewIds) {
  PhysicsWorld world;
  auto placed = addStaticBox(world, {3, 4}, {1, 1}, 9);
  ASSERT_TRUE(world.contains(placed.body));
  ASSERT_TRUE(world.contains(placed.collider));
  EXPECT_EQ(world.colliderBody(placed.collider), placed.body);
  world.destroyBody(placed.body);
  EXPECT_FALSE(world.contains(placed.body));
  EXPECT_FALSE(world.contains(placed.collider));  // went with its body
  EXPECT_EQ(world.bodyPosition(placed.body), (Vec2{}));
  // Asking a dead collider gives the neutral value, so callers that need to tell it from a real 0
  // must use contains().
  EXPECT_EQ(world.userData(placed.collider), 0u);
  EXPECT_FALSE(world.colliderBody(placed.collider));
  world.setBodyTransform(placed.body, {1, 1}, 0);  // harmless
  world.setEnabled(placed.collider, true);
  EXPECT_EQ(world.bodyCount(), 0);
  EXPECT_EQ(world.colliderCount(), 0);

  auto again = addStaticBox(world, {0, 0}, {1, 1});
  // The slot is the same but the id as a whole differs, so comparing the index alone would mistake
  // the new body for the old one.
  EXPECT_EQ(again.body.index, placed.body.index);
  EXPECT_NE(again.body, placed.body);
  EXPECT_FALSE(world.contains(placed.body));
  // A default id converts to false, which is also how the failed create calls below report
  // themselves.
  EXPECT_FALSE(BodyId{});
  EXPECT_FALSE(world.contains(ColliderId{}));
}

// Bad input is answered with an empty id or false plus a log entry, and the world stays as it was.
TEST(PhysicsIds, BadDefinitionsAreLoggedAndRefused) {
  LogCapture log;
  PhysicsWorld world;
  BodyId body = world.createBody({});
  struct Case {
    ColliderShape shape;
    const char* fragment;
  } cases[] = {
      {BoxShape{{0, 1}, {}, 0}, "too small"},
      {BoxShape{{1, kNaN}, {}, 0}, "non-finite"},
      {CircleShape{-1, {}}, "circle radius"},
      {PolygonShape{{{0, 0}, {1, 1}}, {}}, "at least 3 points"},
      {PolygonShape{{{0, 0}, {4, 4}, {4, 0}, {0, 2}}, {}}, "crosses"},
      {ChainShape{{{1, 1}}, {}, false}, "at least 2"},
  };
  for (const Case& c : cases) {
    // Clearing before each case makes the count of exactly one message belong to this case alone.
    Log::clearCaptured();
    ColliderDef def;
    def.shape = c.shape;
    EXPECT_FALSE(world.createCollider(body, def)) << c.fragment;
    EXPECT_EQ(Log::countContaining(c.fragment), 1) << c.fragment;
  }
  Log::clearCaptured();
  EXPECT_FALSE(world.createCollider(BodyId{}, boxDef({1, 1})));
  EXPECT_EQ(Log::countContaining("body does not exist"), 1);

  // A layer out of range is reported and falls back to layer 0.
  ColliderDef layered = boxDef({1, 1});
  // Unlike a broken shape, a bad layer does not stop the collider from being created.
  layered.layer = 40;
  ColliderId c = world.createCollider(body, layered);
  ASSERT_TRUE(c);
  EXPECT_EQ(world.layer(c), 0);
  EXPECT_EQ(Log::countContaining("layer 40"), 1);

  // A broken new shape keeps the old one.
  EXPECT_FALSE(world.setShape(c, CircleShape{0, {}}));
  // This is the only collider in the world, the earlier ones having been refused, so a hit proves
  // that it still has its box.
  EXPECT_TRUE(world.raycast({-3, 0}, {1, 0}, 5));

  // Non-finite numbers never reach the simulation.
  BodyId dyn = dynamicBody(world, {0, 5});
  // The capture is emptied so that the four calls below account for the four errors, one each.
  Log::clearCaptured();
  world.setBodyTransform(dyn, {kNaN, 0}, 0);
  world.setLinearVelocity(dyn, {0, kNaN});
  world.addForce(dyn, {kNaN, 0});
  world.setMass(dyn, -1);
  EXPECT_EQ(log.errors(), 4);
  // The refused transform must not be applied even in part, so the body is exactly where it was
  // created.
  EXPECT_EQ(world.bodyPosition(dyn), (Vec2{0, 5}));
  BodyDef badBody;
  badBody.position = {kNaN, 0};
  EXPECT_FALSE(world.createBody(badBody));
}

// The bodies stand 5 units apart so that they fall side by side without touching. Fifty steps of
// 1/50 s make one second, so the speed equals the acceleration: 9.81 times the body's scale.
TEST(PhysicsBodies, GravityAndGravityScale) {
  PhysicsWorld world;
  EXPECT_EQ(world.gravity(), (Vec2{0, -9.81f}));
  BodyId normal = dynamicBody(world, {0, 0});
  BodyId floating = dynamicBody(world, {5, 0}, 0);
  BodyId doubled = dynamicBody(world, {10, 0}, 2);
  for (int i = 0; i < 50; ++i) world.step(kStep);
  EXPECT_NEAR(world.linearVelocity(normal).y, -9.81f, 1e-3f);
  // Compared exactly, because with a scale of 0 nothing is ever added to the velocity.
  EXPECT_EQ(world.linearVelocity(floating).y, 0.0f);
  EXPECT_NEAR(world.linearVelocity(doubled).y, -19.62f, 1e-3f);

  world.setGravity({2, 0});
  EXPECT_EQ(world.gravity(), (Vec2{2, 0}));
  world.step(kStep);
  // One step of the new gravity adds 2 / 50 = 0.04 units/s.
  EXPECT_NEAR(world.linearVelocity(normal).x, 0.04f, 1e-4f);
}

TEST(PhysicsBodies, KinematicSwitchStopsGravityAndKeepsVelocity) {
  PhysicsWorld world;
  BodyId body = dynamicBody(world, {0, 0});
  world.setLinearVelocity(body, {1, 0});
  world.setBodyType(body, BodyType::Kinematic);
  EXPECT_EQ(world.bodyType(body), BodyType::Kinematic);
  // A kinematic body reports no mass, but the value is not lost: it is back to 1 after the switch
  // to dynamic.
  EXPECT_EQ(world.mass(body), 0.0f);
  for (int i = 0; i < 50; ++i) world.step(kStep);
  // The velocity set before the switch carries on, 1 unit/s for one second.
  EXPECT_NEAR(world.bodyPosition(body).x, 1.0f, 1e-4f);
  EXPECT_NEAR(world.bodyPosition(body).y, 0.0f, 1e-6f);
  world.setBodyType(body, BodyType::Dynamic);
  world.step(kStep);
  EXPECT_LT(world.linearVelocity(body).y, 0.0f);
  EXPECT_NEAR(world.mass(body), 1.0f, 1e-5f);
}

TEST(PhysicsBodies, ForcesImpulsesAndTorque) {
  PhysicsWorld world;
  // With gravity off, the pushes alone account for the velocities measured here.
  world.setGravity({0, 0});
  BodyId body = dynamicBody(world, {0, 0});
  world.setMass(body, 2);
  EXPECT_NEAR(world.mass(body), 2.0f, 1e-5f);

  world.addForce(body, {4, 0}, ForceMode::Impulse);  // 4 N s on 2 kg: 2 units/s
  // An impulse changes the velocity at once, without a step, while the plain force below takes
  // effect only when the world steps.
  EXPECT_NEAR(world.linearVelocity(body).x, 2.0f, 1e-5f);
  world.addForce(body, {100, 0});  // 100 N for one 1/50 s step: +1 unit/s
  world.step(kStep);
  EXPECT_NEAR(world.linearVelocity(body).x, 3.0f, 1e-4f);

  // Relative force follows the body's rotation.
  world.setLinearVelocity(body, {});
  // The angle is in degrees. Turned by 90, the body's own x axis points along world y, so 2 N s on
  // 2 kg gives 1 unit/s upwards.
  world.setBodyTransform(body, world.bodyPosition(body), 90);
  world.addRelativeForce(body, {2, 0}, ForceMode::Impulse);
  EXPECT_NEAR(world.linearVelocity(body).x, 0.0f, 1e-5f);
  EXPECT_NEAR(world.linearVelocity(body).y, 1.0f, 1e-5f);

  // Off-centre pushes and torque turn it, unless rotation is frozen.
  world.addForceAtPosition(body, {0, 1}, world.bodyPosition(body) + Vec2{0.5f, 0}, ForceMode::Impulse);
  // Pushing up at half a unit to the right of the centre turns the body counter-clockwise, which
  // is the positive direction.
  EXPECT_GT(world.angularVelocity(body), 0.0f);
  world.setAngularVelocity(body, 0);
  world.addTorque(body, -1, ForceMode::Impulse);
  EXPECT_LT(world.angularVelocity(body), 0.0f);
  world.setFixedRotation(body, true);
  EXPECT_TRUE(world.fixedRotation(body));
  world.addTorque(body, 5, ForceMode::Impulse);
  // Freezing also removes the spin left by the torque before it, so the result is exactly 0 and
  // not the earlier negative value.
  EXPECT_EQ(world.angularVelocity(body), 0.0f);
}

// A mass set by hand wins over density until it is set to 0, which hands control back to density.
TEST(PhysicsBodies, MassFollowsDensityUntilFixed) {
  PhysicsWorld world;
  BodyDef def;
  def.type = BodyType::Dynamic;
  BodyId body = world.createBody(def);
  ColliderDef heavy = boxDef({2, 1});
  heavy.density = 3;
  world.createCollider(body, heavy);
  // Area 2 * 1 times density 3.
  EXPECT_NEAR(world.mass(body), 6.0f, 1e-4f);
  world.setMass(body, 1.5f);
  // The last argument is the scale. Doubling both sides makes the area 8, and the mass would jump
  // to 24 if the fixed value were not applied again.
  world.setBodyTransform(body, {0, 0}, 0, {2, 2});  // rebuilt geometry keeps the fixed mass
  EXPECT_NEAR(world.mass(body), 1.5f, 1e-4f);
  world.setMass(body, 0);
  // The scaled box counts now: 4 * 2 * 3 = 24.
  EXPECT_NEAR(world.mass(body), 24.0f, 1e-3f);
}

TEST(PhysicsBodies, SleepingAndWaking) {
  PhysicsWorld world;
  BodyId body = dynamicBody(world, {0, 0});
  // Putting the body to sleep by hand must hold through a step, even though gravity acts on it.
  world.setAwake(body, false);
  EXPECT_FALSE(world.isAwake(body));
  world.step(kStep);
  EXPECT_EQ(world.bodyPosition(body), (Vec2{0, 0}));
  world.setAwake(body, true);
  world.step(kStep);
  EXPECT_LT(world.bodyPosition(body).y, 0.0f);
}

// The joint's length is the distance between its anchors when it is made, 2 units for the rope and
// 1 for the spring.
TEST(PhysicsJoints, SpringHoldsABodyAndCanBeSwitchedOff) {
  PhysicsWorld world;
  BodyId weight = dynamicBody(world, {0, -2});
  SpringJointDef def;
  def.bodyA = weight;
  // With no second body set, this anchor is a place in the world and not a point on a body.
  def.anchorB = {0, 0};  // hung from a world point
  def.frequencyHz = 0;   // rigid: a rope that cannot stretch
  JointId rope = world.createSpringJoint(def);
  ASSERT_TRUE(rope);
  for (int i = 0; i < 100; ++i) world.step(kStep);
  EXPECT_NEAR(world.bodyPosition(weight).y, -2.0f, 0.01f);

  world.setJointEnabled(rope, false);
  EXPECT_FALSE(world.jointEnabled(rope));
  for (int i = 0; i < 25; ++i) world.step(kStep);
  // Half a second of free fall covers about 1.2 units, well beyond the -2.5 checked here, and the
  // rope would have held the body at -2.
  EXPECT_LT(world.bodyPosition(weight).y, -2.5f);

  // A soft spring between two bodies settles below its rest length under gravity.
  BodyId top = world.createBody({});
  BodyId bob = dynamicBody(world, {10, -1});
  world.setBodyTransform(top, {10, 0}, 0);
  SpringJointDef spring;
  spring.bodyA = bob;
  spring.bodyB = top;
  spring.frequencyHz = 2;
  // A ratio of 1 is critical damping, so the body settles without swinging and has come to rest
  // within the 4 seconds below.
  spring.dampingRatio = 1;
  JointId joint = world.createSpringJoint(spring);
  for (int i = 0; i < 200; ++i) world.step(kStep);
  // k = m (2 pi f)^2 = 158 N/m for 1 kg: 9.81 N stretches it by about 0.062.
  EXPECT_NEAR(world.bodyPosition(bob).y, -1.062f, 0.01f);
  // The spring keeps its frequency when the weight changes, so it hangs at the same stretch.
  world.setMass(bob, 4);
  for (int i = 0; i < 200; ++i) world.step(kStep);
  // At 4 kg the stiffness grows to about 632 N/m and the weight to 39.24 N, and their quotient is
  // again 0.062.
  EXPECT_NEAR(world.bodyPosition(bob).y, -1.062f, 0.01f);

  world.destroyBody(bob);
  EXPECT_FALSE(world.contains(joint));  // joints go with their bodies
  // The rope belongs to another body and was only switched off, so a disabled joint still exists.
  EXPECT_TRUE(world.contains(rope));
}

}  // namespace
}  // namespace host
