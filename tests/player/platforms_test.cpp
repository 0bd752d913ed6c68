#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "host/audio/AudioService.h"
#include "host/audio/WavFile.h"
#include "host/components/Audio.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "player/PassengerMovement.h"
#include "player/PlatformController.h"
#include "player/PlatformControllerNEW.h"
#include "support/TestWorld.h"
#include "TestLevel.h"

using namespace host;
using namespace testlevel;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFall = -37.5f;
constexpr float kSkin = RaycastController::skinWidth;

uint32_t passengers() { return LayerMask::GetMask({"Player", "Enemies"}); }

// The clock-only audio service that counts the sounds it starts.
class CountingAudio final : public AudioService {
 public:
  std::string_view backendName() const override { return "counting"; }
  int started = 0;

 protected:
  void voiceStarted(int, float) override { ++started; }
};

std::string clunkPath() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / ("ridgeline_platform_" + std::to_string(::getpid()) + ".wav");
    writeWav16(p.string(), 8000, 1, std::vector<std::int16_t>(400, 0));
    return p.string();
  }();
  return path;
}

// A box on the layer "Platform": its centre at `centre`.
GameObject* slab(test::TestWorld& w, Vec2 centre, Vec2 size, const std::string& name = "Platform") {
  GameObject* o = w.create(name);
  o->setLayer(LayerMask::NameToLayer("Platform"));
  o->transform().setPosition(centre);
  o->addComponent<BoxCollider2D>()->setSize(size);
  return o;
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { loadProject(); }

  // A levels' platform 3 x 0.5 at `centre`, travelling `path` (offsets) at `speed`.
  PlatformControllerNEW* levelPlatform(Vec2 centre, std::vector<Vec3> path, float speed, float waitTime = 0) {
    GameObject* o = slab(world, centre, {3, 0.5f});
    auto* p = o->addComponent<PlatformControllerNEW>();
    p->passengerMask = passengers();
    p->localWaypoints = std::move(path);
    p->speed = speed;
    p->waitTime = waitTime;
    p->verticalRayCount = 8;  // rays closer together than a character is wide, as the prefabs have
    return p;
  }

  // One frame of a character that falls under gravity and moves itself (as the hero does).
  void fall(Controller2D* c, Vec3& v) {
    v.y += kFall * kFrame;
    c->Move(v * kFrame);
    if (c->collisions.above || c->collisions.below) v.y = 0;
  }

  test::TestWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
};

// ------------------------------------------------------------------ whom a platform carries

// A bare carrier: a ray layout on a 2 x 0.5 box centred at (0, 0), its top at 0.25.
struct Carrier {
  RaycastController* rays;
  PassengerCarrier carrier;

  explicit Carrier(test::TestWorld& w) {
    rays = slab(w, {0, 0}, {2, 0.5f})->addComponent<RaycastController>();
    rays->CalculateRaySpacing();
  }
  // The whole frame of a carrier moving by v.
  void move(Vec3 v) {
    rays->UpdateRaycastOrigins();
    carrier.CalculatePassengerMovement(*rays, passengers(), v);
    carrier.MovePassengers(true);
    rays->transform().translate(v);
    carrier.MovePassengers(false);
  }
};

TEST_F(PlatformTest, PassengersAreLiftedPushedAndCarriedByTheRules) {
  struct Case {
    const char* what;
    Vec3 v;
    Vec2 feet;  // the passenger's feet (its box is 0.7 x 1.4 above them)
    Vec3 moved; // expected displacement of the passenger
    bool before, standing;
  };
  const float top = 0.25f;
  const Case cases[] = {
      {"rider, platform up and right", {0.05f, 0.1f, 0}, {0, top}, {0.05f, 0.1f, 0}, true, true},
      {"rider, platform down", {0, -0.1f, 0}, {0, top}, {0, -0.1f, 0}, false, true},
      {"rider, platform sideways", {-0.1f, 0, 0}, {0, top}, {-0.1f, 0, 0}, false, true},
      // 0.05 below the platform: pushed by 0.1 - (d - skin) with d = 0.05 + skin.
      {"body below, platform down", {0, -0.1f, 0}, {0, -0.25f - 0.05f - 1.4f}, {0, -0.05f, 0}, true, false},
      // 0.03 right of the platform: pushed by 0.1 - 0.03, and the skin down.
      {"walker in the way", {0.1f, 0, 0}, {1 + 0.03f + 0.35f, -0.7f}, {0.07f, -kSkin, 0}, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::TestWorld w;
    w.addModule<PhysicsModule>();
    loadProject();
    Carrier c(w);
    Controller2D* body = character(w, k.feet, "Body");
    w.step(1);
    const Vec3 start = body->transform().position();
    c.move(k.v);
    const auto& moves = c.carrier.passengerMovement();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].moveBeforePlatform, k.before);
    EXPECT_EQ(moves[0].standingOnPlatform, k.standing);
    const Vec3 moved = body->transform().position() - start;
    EXPECT_NEAR(moved.x, k.moved.x, 1e-4);
    EXPECT_NEAR(moved.y, k.moved.y, 1e-4);
    EXPECT_EQ(body->collisions.below, k.standing);
  }
}

TEST_F(PlatformTest, ABodyMetByRaysOfSeveralPassesIsMovedOnce) {
  Carrier c(world);
  // One body with a box under the platform and a box left of it: the downward pass and the
  // sideways pass both meet it as the platform goes down and left.
  GameObject* body = world.create("Body");
  body->setLayer(LayerMask::NameToLayer("Player"));
  body->transform().setPosition({-1.5f, -2.0f});
  auto* under = body->addComponent<BoxCollider2D>();
  under->setSize({2, 1});
  under->setOffset({1.5f, 1.2f});  // top 0.05 below the platform's bottom
  auto* beside = body->addComponent<BoxCollider2D>();
  beside->setSize({0.4f, 3});
  beside->setOffset({-0.25f + 0.5f - 0.03f, 2});  // right face 0.03 left of the platform
  body->addComponent<Controller2D>()->collisionMask = groundMask();
  world.step(1);
  c.move({-0.1f, -0.1f, 0});
  ASSERT_EQ(c.carrier.passengerMovement().size(), 1u);
  // The first pass decides: pushed down by 0.1 - 0.05, not sideways, and only once.
  EXPECT_NEAR(body->transform().position().y, -2.05f, 1e-4);
  EXPECT_NEAR(body->transform().position().x, -1.5f, 1e-4);
}

TEST_F(PlatformTest, PassengersThatAreGoneLeaveTheDictionary) {
  Carrier c(world);
  Controller2D* a = character(world, {-0.5f, 0.25f}, "A");
  character(world, {0.5f, 0.25f}, "B");
  world.step(1);
  c.move({0, 0.05f, 0});
  EXPECT_EQ(c.carrier.knownPassengers(), 2u);
  world.engine().destroy(a->gameObject());
  world.step(1);
  c.move({0, 0.05f, 0});
  EXPECT_EQ(c.carrier.knownPassengers(), 1u);
}

// ------------------------------------------------------------------------- travel and timing

TEST_F(PlatformTest, WaitsForTheDelayAndAWaitThenShuttlesWithOneSoundPerArrival) {
  auto service = std::make_unique<CountingAudio>();
  CountingAudio* audio = service.get();
  world.addModule<AudioModule>(std::move(service));
  PlatformControllerNEW* p = levelPlatform({0, 5}, {{0, 0, 0}, {3, 0, 0}}, 3, 1);
  p->delayStart = 0.5f;
  p->soundEndPoint = AudioClip{clunkPath()};
  p->ASource = p->gameObject()->addComponent<AudioSource>();
  const double t0 = Time::time();
  double firstMove = -1, atB = -1, leftB = -1, backAtA = -1;
  int soundsAtB = 0;
  float lastX = 0;
  for (int f = 0; f < 60 * 6; ++f) {
    world.step(1);
    const float x = p->transform().position().x;
    const double t = Time::time() - t0;
    if (firstMove < 0 && x > 0) firstMove = t;
    if (atB < 0 && std::fabs(x - 3) < 1e-4f) atB = t;
    if (atB >= 0 && leftB < 0 && x < lastX) leftB = t, soundsAtB = audio->started;
    if (leftB >= 0 && backAtA < 0 && std::fabs(x) < 1e-4f) backAtA = t;
    lastX = x;
  }
  EXPECT_NEAR(firstMove, 1.5, 2 * kFrame);  // delayStart, then one waitTime
  EXPECT_NEAR(atB, 2.5, 2 * kFrame);        // 3 units at 3 units/s
  EXPECT_NEAR(leftB - atB, 1.0, 2 * kFrame);
  EXPECT_NEAR(backAtA, 4.5, 3 * kFrame);
  EXPECT_EQ(soundsAtB, 1);
  EXPECT_EQ(audio->started, 2);  // one at B, one back at A
}

TEST_F(PlatformTest, TheReleaseAndTheStopFlagDecideWhenItMoves) {
  // Manual control: the start-up release is ignored, isStop drives it.
  PlatformControllerNEW* manual = levelPlatform({0, 5}, {{0, 0, 0}, {10, 0, 0}}, 3);
  manual->isManualControl = true;
  world.stepSeconds(1);
  EXPECT_EQ(manual->transform().position().x, 0);
  EXPECT_EQ(manual->state(), PlatformControllerNEW::State::Held);
  manual->isStop = false;
  world.stepSeconds(0.5f);
  const float x = manual->transform().position().x;
  EXPECT_GT(x, 1.0f);
  manual->isStop = true;
  world.stepSeconds(0.5f);
  EXPECT_EQ(manual->transform().position().x, x);
  // The stop-moving events of the game flow do the same to any platform.
  manual->IOnStopMovingOff();
  world.step(1);
  EXPECT_GT(manual->transform().position().x, x);
}

TEST_F(PlatformTest, AMoveWhenPlayerPlatformMovesOnlyWhileRidden) {
  ground(world, -50, -20);  // out of the way
  PlatformControllerNEW* p = levelPlatform({0, 2}, {{0, 0, 0}, {10, 0, 0}}, 3);
  p->moveWhenPlayer = true;
  Controller2D* hero = character(world, {-6, 2.25f}, "Hero");
  slab(world, {-6, 1}, {2, 2.5f}, "Ledge");  // the hero waits on a ledge beside it
  Vec3 v;
  for (int f = 0; f < 90; ++f) world.step(1), fall(hero, v);
  EXPECT_EQ(p->transform().position().x, 0);
  hero->transform().setPosition({0, 2.25f});  // steps on
  for (int f = 0; f < 30; ++f) world.step(1), fall(hero, v);
  const float ridden = p->transform().position().x;
  EXPECT_NEAR(ridden, 30 * 3 * kFrame, 0.1f);
  EXPECT_NEAR(hero->transform().position().x, ridden, 0.06f);  // carried along, not left behind
  hero->transform().setPosition({-6, 2.25f});  // steps off
  for (int f = 0; f < 30; ++f) world.step(1), fall(hero, v);
  EXPECT_NEAR(p->transform().position().x, ridden, 3 * kFrame + 1e-4f);
}

TEST_F(PlatformTest, ARunOncePathEndsAtItsLastPointAndStaysThereSolid) {
  PlatformControllerNEW* p = levelPlatform({0, 2}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 4);
  p->isLoop = false;
  Controller2D* hero = character(world, {0, 2.25f}, "Hero");
  Vec3 v;
  for (int f = 0; f < 120; ++f) world.step(1), fall(hero, v);
  EXPECT_TRUE(p->isFinishedWays());
  EXPECT_EQ(p->state(), PlatformControllerNEW::State::Finished);
  EXPECT_NEAR(p->transform().position().x, 2, 1e-4);
  EXPECT_NEAR(p->transform().position().y, 4, 1e-4);
  // The component is off, the object not: drawn, solid, and the rider still on it.
  EXPECT_TRUE(p->gameObject()->activeInHierarchy());
  EXPECT_NEAR(hero->transform().position().y, 4.25f, 0.02f);
  EXPECT_TRUE(hero->collisions.below);
  // Switched off and on again (an activity range), it does not start over.
  p->gameObject()->setActive(false);
  world.step(1);
  p->gameObject()->setActive(true);
  world.stepSeconds(1);
  EXPECT_NEAR(p->transform().position().x, 2, 1e-4);
  EXPECT_NEAR(p->transform().position().y, 4, 1e-4);
}

TEST_F(PlatformTest, APlainPlatformRunsFromItsFirstFrameAndAroundACycle) {
  GameObject* o = slab(world, {0, 5}, {3, 0.5f});
  auto* p = o->addComponent<PlatformController>();
  p->passengerMask = passengers();
  p->localWaypoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  p->speed = 6;
  p->cyclic = true;
  world.step(2);
  EXPECT_GT(o->transform().position().x, 0);
  // Round the loop: 1 + 1 + sqrt(2) units at 6 units/s, then back where it started.
  world.stepSeconds((2 + std::sqrt(2.0f)) / 6 - 2 * kFrame);
  EXPECT_NEAR(o->transform().position().x, 0, 0.02f);
  EXPECT_NEAR(o->transform().position().y, 5, 0.02f);
}

TEST_F(PlatformTest, WaypointsComeFromTheActiveMarkersUnderPaths) {
  // Markers at their local positions; the switched-off one is left out. A single marker is no
  // path: the waypoints set by hand stay.
  GameObject* paths = world.create("Paths");
  paths->transform().setPosition({50, 50});
  auto marker = [&](GameObject* parent, Vec2 local, bool active = true) {
    GameObject* m = world.create("Marker");
    m->setParent(parent, false);
    m->transform().setLocalPosition({local.x, local.y, 0});
    m->setActive(active);
  };
  marker(paths, {0, 0});
  marker(paths, {5, 0}, false);
  marker(paths, {0, 2});
  GameObject* lone = world.create("Lone");
  marker(lone, {3, 3});
  PlatformControllerNEW* fromPaths = levelPlatform({0, 5}, {{0, 0, 0}, {9, 0, 0}}, 3);
  fromPaths->Paths = paths;
  PlatformControllerNEW* byHand = levelPlatform({20, 5}, {{0, 0, 0}, {9, 0, 0}}, 3);
  byHand->Paths = lone;
  world.step(1);
  EXPECT_EQ(fromPaths->GlobalWaypoints(), (std::vector<Vec3>{{0, 5, 0}, {0, 7, 0}}));
  EXPECT_EQ(byHand->GlobalWaypoints(), (std::vector<Vec3>{{20, 5, 0}, {29, 5, 0}}));
}

// ----------------------------------------------------------------------------------- facing

TEST_F(PlatformTest, TheFacingFollowsTheSegmentPlusTheOffsetAndKeepsItOnTheWayBack) {
  struct Case {
    float speedLook;
    float expected;  // the settled rotation, degrees
  };
  // A 45° segment; the offset is added once, never on top of itself.
  for (Case k : {Case{1, 75}, Case{0.5f, 75}, Case{0, 30}}) {
    SCOPED_TRACE(k.speedLook);
    test::TestWorld w;
    w.addModule<PhysicsModule>();
    loadProject();
    GameObject* o = slab(w, {0, 5}, {3, 0.5f});
    auto* p = o->addComponent<PlatformControllerNEW>();
    p->localWaypoints = {{0, 0, 0}, {2, 2, 0}};
    p->speed = 2;
    p->waitTime = 0.2f;
    p->lookAtNextPoint = true;
    p->lookAtOffset = 30;
    p->speedLook = k.speedLook;
    w.stepSeconds(1.2f);  // on its way out
    EXPECT_NEAR(o->transform().localEulerAngles().z, k.expected, 0.01f);
    w.stepSeconds(1.6f);  // reversed, on its way back
    EXPECT_NEAR(o->transform().localEulerAngles().z, k.expected, 0.01f);
  }
}

// ------------------------------------------------------------------------------ what is mended

TEST_F(PlatformTest, AStoppedPlatformJustShortOfAWaypointNeitherArrivesNorJumps) {
  auto service = std::make_unique<CountingAudio>();
  CountingAudio* audio = service.get();
  world.addModule<AudioModule>(std::move(service));
  // 0.05 a frame; 1.005 units to B: after 20 frames it stands 0.005 short.
  PlatformControllerNEW* p = levelPlatform({0, 5}, {{0, 0, 0}, {1.005f, 0, 0}}, 3);
  p->isManualControl = true;
  p->soundEndPoint = AudioClip{clunkPath()};
  p->ASource = p->gameObject()->addComponent<AudioSource>();
  world.step(1);  // started
  p->isStop = false;
  world.step(20);
  p->isStop = true;
  const float x = p->transform().position().x;
  ASSERT_NEAR(x, 1.0f, 1e-3);
  world.stepSeconds(5);
  EXPECT_EQ(audio->started, 0);
  EXPECT_EQ(p->transform().position().x, x);
  p->isStop = false;
  world.step(1);
  // It arrives at B (sound and all), not somewhere along the way back.
  EXPECT_NEAR(p->transform().position().x, 1.005f, 1e-4);
  EXPECT_EQ(audio->started, 1);
}

TEST_F(PlatformTest, APathItCannotTravelIsRefusedAndThePlatformStandsStill) {
  struct Case {
    const char* what;
    std::vector<Vec3> path;
    float speed;
  };
  const Case cases[] = {
      {"no waypoints", {}, 3},
      {"one waypoint", {{0, 0, 0}}, 3},
      {"two waypoints in one place, speed 0", {{1, 1, 0}, {1, 1, 0}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::TestWorld w;
    w.addModule<PhysicsModule>();
    loadProject();
    GameObject* o = slab(w, {4, 5}, {3, 0.5f}, "Raft");
    auto* p = o->addComponent<PlatformControllerNEW>();
    p->localWaypoints = k.path;
    p->speed = k.speed;
    p->waitTime = 0;
    w.stepSeconds(1);
    EXPECT_TRUE(p->pathRefused());
    EXPECT_EQ(w.logCount("'Raft': the path needs at least two different waypoints"), 1);
    EXPECT_EQ(o->transform().position(), (Vec3{4, 5, 0}));
  }
}

TEST_F(PlatformTest, ZeroLengthSegmentsAndNegativeEasingStillTravel) {
  PlatformControllerNEW* p = levelPlatform({0, 5}, {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 4);
  p->waitTime = 0;
  p->easeAmount = -1;
  p->isLoop = false;
  world.stepSeconds(1.5f);
  EXPECT_TRUE(std::isfinite(p->transform().position().x));
  EXPECT_NEAR(p->transform().position().x, 2, 1e-4);
  EXPECT_TRUE(p->isFinishedWays());
}

TEST_F(PlatformTest, AFollowerCopiesItsTargetAndStandsWhenTheTargetIsGone) {
  GameObject* leader = world.create("Leader");
  PlatformControllerNEW* p = levelPlatform({0, 5}, {}, 3);
  p->followTarget = leader;
  p->keepFollowOffset = true;
  leader->transform().setPosition({-2, 5});
  world.stepSeconds(1.1f);  // released after its wait
  leader->transform().setPosition({-1, 6});
  world.step(1);
  EXPECT_NEAR(p->transform().position().x, 1, 1e-4);  // 2 right of the leader, as placed
  EXPECT_NEAR(p->transform().position().y, 6, 1e-4);
  EXPECT_EQ(world.logCount("the path needs"), 0);  // a follower needs no path
  world.engine().destroy(leader);
  world.step(3);
  EXPECT_NEAR(p->transform().position().x, 1, 1e-4);
  EXPECT_TRUE(std::isfinite(p->transform().position().y));
}

TEST_F(PlatformTest, APlatformPushingAWalkerIntoAWallHoldsAtTheWalker) {
  ground(world);
  box(world, "Wall", {4, 0}, {5, 5});
  Controller2D* walker = character(world, {3.6f, 0}, "Walker");  // 0.05 short of the wall
  PlatformControllerNEW* p = levelPlatform({0, 0.5f}, {{0, 0, 0}, {6, 0, 0}}, 3);
  Vec3 v;
  for (int f = 0; f < 120; ++f) {
    world.step(1);
    fall(walker, v);
    // Never inside the walker, and the walker never inside the wall.
    ASSERT_LE(p->transform().position().x + 1.5f, walker->transform().position().x - 0.35f + 1e-3f) << "frame " << f;
    ASSERT_LE(walker->transform().position().x + 0.35f, 4.0f + 1e-4f) << "frame " << f;
  }
  EXPECT_EQ(p->state(), PlatformControllerNEW::State::Moving);  // held by the walker, not finished
}

TEST_F(PlatformTest, ALiftComingDownOnAHeroStandingOnTheGroundWaitsAboveItsHead) {
  ground(world);
  Controller2D* hero = character(world, {0, 0}, "Hero");
  PlatformControllerNEW* lift = levelPlatform({0, 3}, {{0, 0, 0}, {0, -3, 0}}, 3);
  lift->waitTime = 0;
  Vec3 v;
  for (int f = 0; f < 120; ++f) {
    world.step(1);
    fall(hero, v);
    // The lift's bottom never comes below the hero's head.
    ASSERT_GE(lift->transform().position().y - 0.25f, 1.4f - 1e-3f) << "frame " << f;
  }
  EXPECT_NEAR(hero->transform().position().y, 0, 1e-3);
  // The hero steps away: the lift goes on down.
  hero->transform().setPosition({5, 0});
  world.stepSeconds(0.4f);
  EXPECT_LT(lift->transform().position().y, 1);
}

}  // namespace
