#include <gtest/gtest.h>

#include <cmath>

#include "host/core/Time.h"
#include "common/Controller2D.h"
#include "support/TestWorld.h"
#include "TestLevel.h"

using namespace host;
using namespace testlevel;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = -37.5f;

// One frame of a character walking at v: gravity, the move, contacts stop the vertical speed.
void frame(test::TestWorld& w, Controller2D* c, Vec3& v) {
  w.step(1);
  v.y += kGravity * kDt;
  c->Move(v * kDt);
  if (c->collisions.below || c->collisions.above) v.y = 0;
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { loadProject(); }

  // Integrates like a character would: gravity, one move, contacts stop vertical speed.
  struct Run {
    int framesGrounded = 0;
    int framesAirborne = 0;
    float maxAirborneGap = 0;
  };
  Run drive(Controller2D* c, Vec3& velocity, int frames, Vec2 input = {}) {
    Run run;
    for (int i = 0; i < frames; ++i) {
      world.step(1);
      velocity.y += kGravity * kDt;
      c->Move(velocity * kDt, input, false);
      if (c->collisions.above || c->collisions.below) velocity.y = 0;
      if (c->collisions.below) ++run.framesGrounded; else ++run.framesAirborne;
    }
    return run;
  }

  test::TestWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
};
}  // namespace

TEST_F(ControllerTest, LandsOnGroundASkinAwayAndStaysThere) {
  ground(world);
  Controller2D* c = character(world, {0, 1});
  Vec3 v;
  drive(c, v, 60);
  EXPECT_TRUE(c->collisions.below);
  // The rays start a skin inside the box and stop a skin before the surface: the box touches.
  EXPECT_NEAR(feet(c).y, 0.0f, 1e-4);
  EXPECT_EQ(c->collisions.ClosestHit.gameObject()->name(), "Ground");
}

TEST_F(ControllerTest, StandingStillNextToAWallStillReportsIt) {
  ground(world);
  box(world, "Wall", {0.5f, 0}, {1.5f, 5});
  Controller2D* c = character(world, {0.5f - 0.35f - 0.02f, 0});  // 0.02 left of the wall
  Vec3 v;
  drive(c, v, 2);
  EXPECT_TRUE(c->collisions.right);
  EXPECT_FALSE(c->collisions.left);
  const float x = feet(c).x;
  drive(c, v, 5);
  EXPECT_FLOAT_EQ(feet(c).x, x);  // the probe does not move the box
}

TEST_F(ControllerTest, WalkingIntoAWallStopsShortAndZeroesTheMove) {
  ground(world);
  box(world, "Wall", {3, 0}, {4, 5});
  Controller2D* c = character(world, {0, 0});
  Vec3 v{6, 0, 0};
  drive(c, v, 60);
  EXPECT_TRUE(c->collisions.right);
  EXPECT_LE(feet(c).x + 0.35f, 3.0f);
  EXPECT_GT(feet(c).x + 0.35f, 3.0f - 6 * kDt - 0.02f);
  // Blocked sideways the move is cancelled: the box does not creep on frame after frame.
  const float x = feet(c).x;
  drive(c, v, 10);
  EXPECT_FLOAT_EQ(feet(c).x, x);
  // Turning round leaves the wall at once.
  v.x = -6;
  drive(c, v, 2);
  EXPECT_FALSE(c->collisions.right);
  EXPECT_LT(feet(c).x, x);
}

TEST(ControllerSlopes, ClimbsAndDescendsSlopesAtFullSpeedWithoutLeavingTheGround) {
  struct Case {
    float degrees;
    float speed;
  };
  for (Case k : {Case{20, 3}, Case{45, 3}, Case{60, 3}, Case{20, 6}, Case{45, 6}, Case{60, 6}, Case{80, 3}}) {
    SCOPED_TRACE(testing::Message() << k.degrees << " degrees at " << k.speed << " units/s");
    test::TestWorld w;
    w.addModule<PhysicsModule>();
    loadProject();
    ground(w, -20, 40);
    const float height = 2;
    const float run = height / std::tan(k.degrees * kDeg2Rad);
    rampUp(w, 2, k.degrees, height, 8);
    rampDown(w, 8, 10, k.degrees, height);
    Controller2D* c = character(w, {0, 0});
    Vec3 v{k.speed, 0, 0};
    int airborne = 0;
    float topY = -1;
    bool climbed = false, descended = false;
    const int frames = static_cast<int>(2 * (12 + run) / (k.speed * kDt));
    for (int i = 0; i < frames; ++i) {
      frame(w, c, v);
      if (!c->collisions.below) ++airborne;
      climbed |= c->collisions.climbingSlope;
      descended |= c->collisions.descendingSlope;
      topY = std::max(topY, feet(c).y);
      // Never inside the ramp: the box bottom stays on or above the surface under its corners.
      EXPECT_GT(feet(c).y, -0.01f);
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(descended);
    // Over the crest the last climbing move may end a few hundredths above the top; the next
    // move puts the box back on it without leaving the ground.
    EXPECT_NEAR(topY, height, 0.05f);
    EXPECT_GT(feet(c).x, 10 + run + 1);  // came all the way down and on
    EXPECT_NEAR(feet(c).y, 0, 1e-3);
  }
}

// Sharp crests, one slope straight into the other, walked and run over both ways: the snap covers
// the climb's rise past the top plus the next slope's fall, so the box never leaves the ground.
TEST(ControllerSlopes, SharpCrestsKeepTheBoxOnTheGround) {
  struct Crest {
    float up, down;
  };
  for (Crest k : {Crest{20, 20}, Crest{45, 45}, Crest{60, 45}, Crest{60, 60}})
    for (float speed : {3.0f, 6.0f})
      for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << k.up << "/" << k.down << " degrees at " << speed << " units/s, "
                                        << (dir > 0 ? "rightward" : "leftward"));
        test::TestWorld w;
        w.addModule<PhysicsModule>();
        loadProject();
        const float h = 1.5f;
        const float top = 2 + h / std::tan(k.up * kDeg2Rad);
        const float foot = top + h / std::tan(k.down * kDeg2Rad);
        solid(w, "Crest", {{-20, -1}, {-20, 0}, {2, 0}, {top, h}, {foot, 0}, {40, 0}, {40, -1}});
        Controller2D* c = character(w, {dir > 0 ? 0.0f : foot + 2, 0});
        Vec3 v{speed * dir, 0, 0};
        int airborne = 0;
        const int frames = static_cast<int>((foot + 4) / (speed * kDt));
        for (int i = 0; i < frames; ++i) {
          frame(w, c, v);
          if (!c->collisions.below) ++airborne;
        }
        EXPECT_EQ(airborne, 0);
        EXPECT_NEAR(feet(c).y, 0, 1e-3);
        EXPECT_TRUE(dir > 0 ? feet(c).x > foot : feet(c).x < 2) << "crossed the crest";
      }
}

TEST(ControllerSlopes, EightyDegreesIsTheSteepestSlopeWalkedUp) {
  for (float degrees : {79.95f, 80.05f, 90.0f}) {
    SCOPED_TRACE(degrees);
    test::TestWorld w;
    w.addModule<PhysicsModule>();
    loadProject();
    ground(w, -20, 40);
    if (degrees < 90) rampUp(w, 2, degrees, 3, 8);
    else box(w, "Wall", {2, 0}, {8, 3});
    Controller2D* c = character(w, {0, 0});
    Vec3 v{3, 0, 0};
    for (int i = 0; i < 120; ++i) {
      w.step(1);
      v.y += kGravity * kDt;
      c->Move(v * kDt);
      if (c->collisions.below || c->collisions.above) v.y = 0;
    }
    if (degrees < 80) {
      EXPECT_NEAR(feet(c).y, 3, 0.01f);
    } else {
      EXPECT_NEAR(feet(c).y, 0, 0.01f);
      EXPECT_TRUE(c->collisions.right);
      EXPECT_LT(feet(c).x, 2);
    }
  }
}

TEST_F(ControllerTest, JumpingUpASlopeIsNotBentByIt) {
  ground(world, -20, 40);
  rampUp(world, 0.36f, 30, 3, 10);
  Controller2D* c = character(world, {0, 0});
  world.step(1);
  c->Move(Vec3{0.05f, 0.25f, 0});  // rising far faster than the slope would lift
  EXPECT_FALSE(c->collisions.climbingSlope);
  EXPECT_NEAR(feet(c).y, 0.25f, 1e-4);
}

TEST_F(ControllerTest, WalksThroughAValleyOnTheGround) {
  // 45 degrees down to the valley floor at x = 12 and straight back up.
  solid(world, "Left", {{-10, -1}, {-10, 2}, {10, 2}, {12, 0}, {12, -1}});
  solid(world, "Right", {{12, -1}, {12, 0}, {14, 2}, {30, 2}, {30, -1}});
  Controller2D* c = character(world, {8, 2});
  Vec3 v{4, 0, 0};
  Run run = drive(c, v, 150);
  EXPECT_EQ(run.framesAirborne, 0);
  EXPECT_GT(feet(c).x, 15);
  EXPECT_NEAR(feet(c).y, 2, 1e-3);
}

TEST(ControllerLedges, WalkingOffALowFlatLedgeFallsAndLandsOnce) {
  // Ground snapping keeps the box on bending ground only: a flat step down, however low and at
  // whatever speed, is a fall with one landing.
  for (float drop : {0.3f, 0.1f})
    for (float speed : {3.0f, 5.0f, 15.0f}) {
      SCOPED_TRACE(testing::Message() << drop << " units down at " << speed << " units/s");
      test::TestWorld w;
      w.addModule<PhysicsModule>();
      loadProject();
      ground(w, -20, 60);
      box(w, "Ledge", {-20, 0}, {2, drop});
      Controller2D* c = character(w, {0, drop});
      Vec3 v{speed, 0, 0};
      int airborne = 0, landings = 0;
      bool wasGrounded = true;
      for (int i = 0; i < 90; ++i) {
        w.step(1);
        v.y += kGravity * kDt;
        c->Move(v * kDt);
        if (c->collisions.below || c->collisions.above) v.y = 0;
        if (!c->collisions.below) ++airborne;
        if (c->collisions.below && !wasGrounded) ++landings;
        wasGrounded = c->collisions.below;
      }
      EXPECT_GT(airborne, 0);
      EXPECT_EQ(landings, 1);
      EXPECT_NEAR(feet(c).y, 0, 1e-3);
    }
}

TEST_F(ControllerTest, AFlatLedgeBelowASlopeFootIsFallenToNotSnappedTo) {
  // Walking down a 30-degree slope that ends over a 0.5-unit drop: the snap may follow the slope's
  // own fall for one move, not the whole drop.
  ground(world, -20, 40);
  solid(world, "Hill", {{-10, -1}, {-10, 2.5f}, {0, 2.5f}, {0 + 2 / std::tan(30 * kDeg2Rad), 0.5f}, {4, 0.5f}, {4, -1}});
  Controller2D* c = character(world, {-1, 2.5f});
  Vec3 v{15, 0, 0};
  int airborne = 0;
  for (int i = 0; i < 40; ++i) {
    drive(c, v, 1);
    if (!c->collisions.below) ++airborne;
  }
  EXPECT_GT(airborne, 0);
  EXPECT_NEAR(feet(c).y, 0, 1e-3);
}

TEST_F(ControllerTest, OneWayPlatformsArePassedFromBelowAndDroppedThroughOnRequest) {
  ground(world);
  plank(world, -2, 2, 2);
  plank(world, -2, 2, 1.88f);  // a second plank just below, met within the drop's 0.1 s
  Controller2D* c = character(world, {0, 0});
  Vec3 v;
  drive(c, v, 5);
  // Up through both planks: never blocked.
  v.y = 14;
  bool blockedAbove = false;
  for (int i = 0; i < 60; ++i) {
    drive(c, v, 1);
    blockedAbove |= c->collisions.above;
  }
  EXPECT_FALSE(blockedAbove);
  EXPECT_NEAR(feet(c).y, 2, 1e-3);  // landed on the upper plank
  EXPECT_TRUE(c->collisions.below);

  // Half-way down on the stick is not a request to drop.
  drive(c, v, 10, {0, -0.5f});
  EXPECT_NEAR(feet(c).y, 2, 1e-3);

  // Down drops through the plank it stands on and the one below, then lands on the ground.
  drive(c, v, 1, {0, -1});
  EXPECT_TRUE(c->collisions.fallingThroughPlatform);
  drive(c, v, 60);
  EXPECT_FALSE(c->collisions.fallingThroughPlatform);  // cleared by its timer
  EXPECT_NEAR(feet(c).y, 0, 1e-3);
}

TEST_F(ControllerTest, OneWayPlatformsNeverBlockSideways) {
  ground(world);
  plank(world, 1, 3, 0.8f);
  Controller2D* c = character(world, {0, 0});
  Vec3 v{4, 0, 0};
  drive(c, v, 60);
  EXPECT_GT(feet(c).x, 3.5f);
  EXPECT_FALSE(c->collisions.right);
}

TEST_F(ControllerTest, AFastFallStopsAtTheNearestOfTwoCloseSurfaces) {
  ground(world);
  box(world, "Slab", {-2, 0}, {2, 0.3f});  // lies on the ground: both surfaces within one frame's fall
  Controller2D* c = character(world, {0, 1});
  world.step(1);
  c->Move(Vec3{0, -0.9f, 0});
  EXPECT_TRUE(c->collisions.below);
  EXPECT_NEAR(feet(c).y, 0.3f, 1e-4);
  EXPECT_EQ(c->collisions.ClosestHit.gameObject()->name(), "Slab");
}

TEST_F(ControllerTest, WithoutPhysicsTheMoveIsAppliedThroughEverything) {
  ground(world);
  box(world, "Wall", {0.5f, 0}, {1.5f, 5});
  Controller2D* c = character(world, {0, 0.5f});
  c->HandlePhysic = false;
  world.step(1);
  c->Move(Vec3{3, -2, 0});
  EXPECT_FLOAT_EQ(feet(c).x, 3);
  EXPECT_FLOAT_EQ(feet(c).y, -1.5f);
  EXPECT_FALSE(c->collisions.right);
  EXPECT_FALSE(c->collisions.below);
  c->Move(Vec3{0, 0, 0}, true);  // carried by a platform
  EXPECT_TRUE(c->collisions.below);
}

TEST_F(ControllerTest, ACarriedCharacterCountsAsGroundedInMidAir) {
  Controller2D* c = character(world, {0, 10});
  world.step(1);
  c->Move(Vec3{0.1f, 0.1f, 0}, true);
  EXPECT_TRUE(c->collisions.below);
  c->Move(Vec3{0.1f, 0.1f, 0});
  EXPECT_FALSE(c->collisions.below);
}

TEST_F(ControllerTest, FacingKeepsTheLastHorizontalDirection) {
  ground(world);
  Controller2D* c = character(world, {0, 0});
  world.step(1);
  EXPECT_EQ(c->collisions.faceDir, 1);
  c->Move(Vec3{-0.05f, 0, 0});
  EXPECT_EQ(c->collisions.faceDir, -1);
  c->Move(Vec3{0, -0.01f, 0});
  EXPECT_EQ(c->collisions.faceDir, -1);
}

TEST_F(ControllerTest, OwnCollisionBoxNeverBlocksEvenOnAMaskedLayer) {
  ground(world);
  Controller2D* c = character(world, {0, 0.5f});
  c->collisionMask = c->collisionMask | (1u << c->gameObject()->layer());
  Vec3 v{3, 0, 0};
  drive(c, v, 30);
  EXPECT_TRUE(c->collisions.below);
  EXPECT_NEAR(feet(c).y, 0, 1e-3);
  EXPECT_GT(feet(c).x, 1.2f);
}

TEST_F(ControllerTest, GroundAheadSeesTheLedge) {
  box(world, "Ledge", {-5, -1}, {1, 0});
  Controller2D* c = character(world, {0.8f, 0});
  world.step(1);
  c->Move(Vec3{0, -0.01f, 0});
  EXPECT_FALSE(c->isGrounedAhead(true));  // the right corner is past the edge
  EXPECT_TRUE(c->isGrounedAhead(false));
}

TEST_F(ControllerTest, RayCountsBelowTwoAreRaisedAndAMissingBoxIsReported) {
  ground(world);
  Controller2D* c = character(world, {0, 0});
  c->horizontalRayCount = 0;
  c->verticalRayCount = 1;
  world.step(1);
  EXPECT_EQ(c->horizontalRayCount, 2);
  EXPECT_EQ(c->verticalRayCount, 2);
  EXPECT_NEAR(c->verticalRaySpacing, 0.7f - 0.03f, 1e-5);

  GameObject* bare = world.create("Bare");
  auto* lonely = bare->addComponent<Controller2D>();
  EXPECT_EQ(world.logCount("no BoxCollider2D"), 1);
  world.step(1);
  lonely->Move(Vec3{1, 1, 0});  // does nothing, and does not crash
  EXPECT_FLOAT_EQ(bare->transform().position().x, 0);
}
