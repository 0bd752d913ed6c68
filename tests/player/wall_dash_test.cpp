// Wall sliding, wall jumps and the dash.
#include <cmath>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "common/ICanTakeDamage.h"
#include "flow/LevelMapType.h"
#include "host/components/Physics2D.h"

using namespace host;
using namespace testlevel;

namespace {

constexpr float kFrameDt = 1.0f / 60.0f;

// Wall tuning the tests share: sliding on, probes against the ground layer.
const std::string kWall =
    R"("allowSlideWall": true, "wallSlideJumpUp": true, "wallLayer": ["Ground"],
       "wallJumpClimb": [3, 14], "wallJumpOff": [6, 6], "wallLeap": [8, 13])";

struct DamageLog : Component, ICanTakeDamage {
  int hits = 0;
  int lastDamage = 0;
  void TakeDamage(int damage, Vec2, GameObject*, Vec3) override {
    ++hits;
    lastDamage = damage;
  }
};

class WallDashTest : public PlayerWorld {
 protected:
  // A tall rock wall whose left face is at x = 1, and far-away ground.
  void wallLevel() {
    box(world, "Wall", {1, -30}, {2, 30});
    box(world, "Floor", {-40, -40}, {40, -30});
  }
  // A player in the air just left of the wall, facing right.
  Player* nearWall(const std::string& extra = "") {
    Player* p = spawn({1 - 0.35f - 0.05f, 5}, kWall + (extra.empty() ? "" : ", " + extra));
    return p;
  }
  // Holds `key` (may be null) for `n` frames.
  void hold(const char* key, int n) {
    for (int i = 0; i < n; ++i) {
      keys.beginFrame();
      if (key) keys.keyDown(key);
      world.step(1);
    }
  }
  // Brings a player onto the wall: falling, pressing right into it.
  void grab(Player* p) {
    p->velocity.y = -1;
    hold("Right", 3);
    ASSERT_TRUE(p->wallSliding);
  }
};

}  // namespace

TEST_F(WallDashTest, AWallIsGrabbedOnlyWhenAirborneFallingFacingAndPressingOrAfterALeap) {
  struct Case {
    const char* what;
    bool grounded, rising, facingAway, pressing, grabNext, grabbed;
  };
  const Case cases[] = {
      {"falling, facing, pressing", false, false, false, true, false, true},
      {"rising", false, true, false, true, false, false},
      {"on the ground", true, false, false, true, false, false},
      {"facing away", false, false, true, false, false, false},
      {"not pressing", false, false, false, false, false, false},
      {"not pressing after a leap", false, false, false, false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<GameObject*> level = {box(world, "Wall", {1, -5}, {2, 30})};
    if (k.grounded) level.push_back(box(world, "Ground", {-10, -5}, {1, 0}));
    Player* p = spawn({1 - 0.35f - 0.05f, k.grounded ? 0.0f : 5.0f}, kWall);
    if (k.grounded) frames(3);
    if (k.facingAway) p->Flip();
    p->allowGrapNextWall = k.grabNext;
    p->velocity = {2, k.rising ? 8.0f : -1.0f, 0};  // moving into the wall
    bool grabbed = false;
    for (int i = 0; i < 3; ++i) {
      keys.beginFrame();
      if (k.pressing) keys.keyDown("Right");
      world.step(1);
      grabbed = grabbed || p->wallSliding;
    }
    EXPECT_EQ(grabbed, k.grabbed);
    keys.beginFrame();
    keys.keyUp("Right");
    world.engine().destroy(p->gameObject());
    for (GameObject* o : level) world.engine().destroy(o);
    frame();
  }
}

TEST_F(WallDashTest, OnTheWallTheInputChoosesTheSlideLimitAndNoInputLetsGoWithATurn) {
  struct Case {
    const char* key;
    float limit;
  };
  for (Case k : {Case{"Right", 0.15f}, Case{"Left", 0.3f}, Case{nullptr, 0.5f}}) {
    SCOPED_TRACE(k.key ? k.key : "no input");
    wallLevel();
    Player* p = nearWall();
    grab(p);
    if (k.key) {
      // Pressing either way keeps the player clinging indefinitely at the limit.
      hold(k.key, 120);
      ASSERT_TRUE(p->wallSliding);
      EXPECT_FLOAT_EQ(p->velocity.y, -k.limit);
      EXPECT_TRUE(p->isFacingRight);
      EXPECT_EQ(p->velocity.x, 0);
    } else {
      keys.beginFrame();
      keys.keyUp("Right");
      world.step(1);
      int clinging = 1;
      while (p->wallSliding && clinging < 60) {
        EXPECT_GE(p->velocity.y, -k.limit - 1e-6f);
        hold(nullptr, 1);
        ++clinging;
      }
      // The cling lasts wallStickTime (0.25 s) after the last input, then the player turns away.
      EXPECT_NEAR(clinging * kFrameDt, 0.25f, 1.5f * kFrameDt);
      EXPECT_FALSE(p->wallSliding);
      EXPECT_FALSE(p->isFacingRight);
    }
    world.engine().destroy(p->gameObject());
    world.engine().destroy(world.engine().find("Wall"));
    world.engine().destroy(world.engine().find("Floor"));
    frame({}, {"Left", "Right"});
  }
}

TEST_F(WallDashTest, EachWallJumpSetsItsVelocityFacingAndReArmDelay) {
  struct Case {
    const char* what;
    float inputX;  // towards the wall is +1
    Vec2 velocity;
    bool facesWall, grabNext;
    float rearm;
  };
  const Case cases[] = {
      {"climb", 1, {-3, 14}, true, false, 0.35f},
      {"jump off", 0, {-6, 6}, false, false, 0.1f},
      {"leap", -1, {-8, 13}, false, true, 0.05f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    wallLevel();
    Player* p = nearWall();
    grab(p);
    p->input = {k.inputX, 0};
    p->Jump();
    EXPECT_FALSE(p->wallSliding);
    EXPECT_EQ(p->numberOfJumpLeft, 0);
    EXPECT_FLOAT_EQ(p->velocity.x, k.velocity.x);
    EXPECT_FLOAT_EQ(p->velocity.y, k.velocity.y);
    EXPECT_EQ(p->isFacingRight, k.facesWall);
    EXPECT_EQ(p->allowGrapNextWall, k.grabNext);
    EXPECT_FALSE(p->allowCheckWall);
    int n = 0;
    while (!p->allowCheckWall && n < 60) {
      world.step(1);
      ++n;
    }
    EXPECT_NEAR(n * kFrameDt, k.rearm, 1.5f * kFrameDt);
    world.engine().destroy(p->gameObject());
    world.engine().destroy(world.engine().find("Wall"));
    world.engine().destroy(world.engine().find("Floor"));
    frame();
  }
}

TEST_F(WallDashTest, ADashRunsAQuarterSecondAtTwentyCoveringFiveUnitsWithoutGravity) {
  ground(world);
  for (bool inAir : {false, true}) {
    SCOPED_TRACE(inAir ? "in the air" : "on the ground");
    Player* p = spawn({0, inAir ? 6.0f : 0.0f});
    if (!inAir) frames(5);
    const Vec3 start = p->transform().position();
    p->Dogge(false);
    ASSERT_TRUE(p->isDogging());
    int n = 0;
    while (p->isDogging() && n < 60) {
      frame();
      ++n;
      if (p->isDogging()) {
        EXPECT_EQ(p->velocity.y, 0);
      }
      EXPECT_NEAR(y(p), start.y, 1e-4);  // no gravity for the whole dash
    }
    EXPECT_NEAR(n * kFrameDt, 0.25f, 1.5f * kFrameDt);
    EXPECT_NEAR(x(p) - start.x, 5, 20 * kFrameDt + 1e-3);
    EXPECT_EQ(p->numberOfJumpLeft, p->numberOfJumpMax);
    world.engine().destroy(p->gameObject());
    frame();
  }
}

TEST_F(WallDashTest, ADashIntoAWallEndsFlushAgainstItAndALaterJumpKeepsItsSpeed) {
  ground(world);
  box(world, "Wall", {2.35f, 0}, {3.35f, 10});  // its face 2 units ahead of the box's right edge
  Player* p = spawn({0, 0}, "\"numberOfJumpMax\": 2");
  frames(5);
  p->Dogge(false);
  int n = 0;
  while (p->isDogging() && n < 60) {
    frame();
    ++n;
  }
  EXPECT_LT(n, 15);  // ended by the wall, before the timer
  EXPECT_NEAR(right(p), 2.35f, 1e-3);
  EXPECT_EQ(p->velocity.x, 0);

  // The dash's own timed end was cancelled with it: a jump now keeps its speed and height.
  frames(2);  // a dash keeps no vertical speed, so the controller sees the ground again only now
  ASSERT_TRUE(p->isGrounded());
  frame({"Space"});
  float top = y(p);
  for (int i = 0; i < 30; ++i) {
    frame();
    top = std::max(top, y(p));
  }
  EXPECT_NEAR(top, 2.875f, 0.02f);
}

TEST_F(WallDashTest, AnOverObjectDashPassesOnItsOwnLayerAndEveryDashEndRestoresThePlayerLayer) {
  const int playerLayer = LayerMask::NameToLayer("Player");
  const int ignoreAll = LayerMask::NameToLayer("IgnoreAll");
  struct Case {
    const char* what;
    const char* type;
    bool blinkMidway;
    int during;
  };
  const Case cases[] = {
      {"over objects", "0", false, ignoreAll},
      {"hitting objects", "1", false, playerLayer},
      {"over objects, ends while blinking", "0", true, ignoreAll},
  };
  ground(world);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Player* p = spawn({0, 0}, std::string("\"doggeType\": ") + k.type);
    frames(5);
    p->Dogge(false);
    frames(2);
    EXPECT_EQ(p->gameObject()->layer(), k.during);
    if (k.blinkMidway) p->isBlinking = true;  // the per-frame layer step no longer runs
    frames(20);
    EXPECT_FALSE(p->isDogging());
    EXPECT_EQ(p->gameObject()->layer(), playerLayer);
    world.engine().destroy(p->gameObject());
    frame();
  }
}

TEST_F(WallDashTest, ADashIsRefusedWhenNotPlayingFrozenPressingDownOrWithoutPower) {
  ground(world);
  struct Case {
    const char* what;
    void (*prepare)(Player*);
  };
  const Case cases[] = {
      {"paused", [](Player* p) { p->PausePlayer(true); }},
      {"frozen", [](Player* p) { p->Frozen(true); }},
      {"finished", [](Player* p) { p->GameFinish(); }},
      {"pressing down", [](Player* p) { p->FallDown(); }},
      {"no power", [](Player* p) { p->doggePowerBar = 4; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Player* p = spawn({0, 0});
    frames(3);
    k.prepare(p);
    p->Dogge(false);
    EXPECT_FALSE(p->isDogging());
    world.engine().destroy(p->gameObject());
    frame();
  }
}

// A runner has no direction buttons: it presses on as if Right were held, so it slides on the walls
// it meets, climbs them with wall jumps facing the way it runs, and stops at the flag.
TEST_F(WallDashTest, ARunnerSlidesOnWallsWithNoKeyAndKeepsFacingTheWayItRuns) {
  wallLevel();
  world.create("LevelMapType")->addComponent<LevelMapType>()->controllerType = LevelMapType::CONTROLLER::RUNNER;
  world.step(1);
  Player* p = nearWall();
  p->IPlay();
  ASSERT_TRUE(p->forceRunning);
  p->velocity.y = -1;
  hold(nullptr, 3);
  EXPECT_TRUE(p->wallSliding);
  hold("Up", 1);  // the wall jump
  hold(nullptr, 10);
  EXPECT_TRUE(p->isFacingRight);
  EXPECT_EQ(p->input.x, 1);
  p->ISuccess();
  EXPECT_EQ(p->input.x, 0);
  hold(nullptr, 1);
  EXPECT_EQ(p->input.x, 0);
}

TEST_F(WallDashTest, TheDashSweepHurtsEachDamageableObjectItPassesOncePerFrame) {
  ground(world);
  auto target = [&](const char* name, float atX, int colliders) {
    GameObject* o = world.create(name);
    o->setLayer(LayerMask::NameToLayer("Enemies"));
    o->transform().setPosition(Vec2{atX, 0});
    for (int i = 0; i < colliders; ++i) {
      auto* b = o->addComponent<BoxCollider2D>();
      b->setSize({0.1f, 0.5f});
      b->setOffset({0, 0.4f + 0.4f * static_cast<float>(i)});
    }
    return o->addComponent<DamageLog>();
  };
  // Mid-way through the dash's third and sixth moves of 1/3 unit, so exactly one frame's sweep
  // passes each; the second has two colliders.
  DamageLog* one = target("One", 2.5f / 3, 1);
  DamageLog* two = target("Two", 5.5f / 3, 2);
  DamageLog* behind = target("Behind", -1, 1);
  Player* p = spawn({0, 0}, R"("doggeTargetLayer": ["Enemies"], "doggeDamage": 100)");
  frames(5);
  p->Dogge(false);
  frames(20);
  EXPECT_EQ(one->hits, 1);
  EXPECT_EQ(two->hits, 1);
  EXPECT_EQ(one->lastDamage, 100);
  EXPECT_EQ(behind->hits, 0);
}

TEST_F(WallDashTest, ADashStoppedByASolidDamageableBlockStrikesItOnce) {
  // A crate is solid: the body stops flush at its face, half a body short of the centre's path.
  ground(world);
  auto* crate = box(world, "Crate", {2.35f, 0}, {3.35f, 1})->addComponent<DamageLog>();
  Player* p = spawn({0, 0}, R"("doggeTargetLayer": ["Ground"], "doggeDamage": 100)");
  frames(5);
  p->Dogge(false);
  frames(20);
  EXPECT_NEAR(right(p), 2.35f, 1e-3);
  EXPECT_EQ(crate->hits, 1);
  EXPECT_EQ(crate->lastDamage, 100);
}

TEST_F(WallDashTest, ADashStoppedByALowObstacleEndsAtItNotAtAWallFarBehind) {
  ground(world);
  // A floating block at knee height stops the box; under it, along the feet, a wall far behind.
  box(world, "Block", {2.35f, 0.4f}, {2.85f, 1.0f});
  box(world, "FarWall", {9, 0}, {10, 10});
  Player* p = spawn({0, 0});
  frames(5);
  p->Dogge(false);
  frames(20);
  EXPECT_FALSE(p->isDogging());
  EXPECT_NEAR(right(p), 2.35f, 1e-3);  // flush with the block, not carried through it
}
