#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestLevel.h"
#include "camera/CameraFollow.h"
#include "camera/CameraPlay.h"
#include "camera/Register.h"
#include "combat/Register.h"
#include "enemies/Register.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "host/components/Animation.h"
#include "host/components/EngineComponents.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/core/Trace.h"
#include "host/data/Resources.h"
#include "host/prefs/PrefStore.h"
#include "level/Register.h"
#include "common/IStandOnEvent.h"
#include "player/Player.h"
#include "player/Register.h"

using namespace host;
using namespace testlevel;

namespace {

// Counts head bumps: blocks and treasure boxes answer "BoxHit".
struct BumpCounter : Component {
  int hits = 0;
  void BoxHit() { ++hits; }
  // The operation is published under its name, which is how a block is told of a bump without the
  // caller knowing its type.
  static void operations(OpTable<BumpCounter>& t) { t("BoxHit", &BumpCounter::BoxHit); }
};

// Records who stood on the object and how often, so a test can check that the call comes on each
// grounded frame and names the player.
struct StandLog : Component, IStandOnEvent {
  int calls = 0;
  GameObject* last = nullptr;
  void StandOnEvent(GameObject* instigator) override {
    ++calls;
    last = instigator;
  }
};

// JSON objects, prefabs and maps name their components by type, so these types have to be known
// before anything is loaded from them.
void registerAll() {
  registerEngineComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
  registerCombatComponents();  // the prefab's attacks
  registerLevelObjectComponents();  // the map's checkpoints
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadProject();
    registerAll();
    // Only a pointer to the fixture's own member is installed, which is why TearDown() has to take
    // it out again before the fixture goes away.
    Keyboard::install(&keys);
    // Stored preferences would otherwise carry over from one test to the next.
    Prefs::store().deleteAll();
  }
  void TearDown() override { Keyboard::install(nullptr); }

  // A player with the built-in defaults (plus `extra` Player fields), feet at `at`, playing.
  Player* spawn(Vec2 at, const std::string& extra = "") {
    std::ostringstream json;
    // The box is 1.4 high with its centre 0.7 up, so the object's position is the middle of its
    // feet. The extra fields are appended inside the Player component and get a comma only when
    // there are some.
    json << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << at.x << ", " << at.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player")"
         << (extra.empty() ? "" : ", ") << extra << R"(}],
        "children": [{"name": "Sprite", "components": [
          {"type": "SpriteRenderer", "size": [1, 1.5], "pivot": [0.5, 0]},
          {"type": "Animator", "controller": "anim/player.json"}]}]})";
    GameObject* o = world.fromJson(json.str());
    Player* p = o->getComponent<Player>();
    // Without this call the player would not be in play and would ignore the keys.
    p->IPlay();
    return p;
  }

  // One frame: last frame's key edges cleared, this frame's keys fed, the frame run.
  void frame(std::initializer_list<const char*> down = {}, std::initializer_list<const char*> up = {}) {
    // The order matters: old key edges are cleared first, and presses are fed before releases, so
    // a key named in both lists is a tap within a single frame.
    keys.beginFrame();
    for (const char* k : down) keys.keyDown(k);
    for (const char* k : up) keys.keyUp(k);
    world.step(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  float y(Player* p) { return p->transform().position().y; }
  float x(Player* p) { return p->transform().position().x; }

  // Highest point above `base` reached within `n` frames, and the frame it was reached on.
  std::pair<float, int> peak(Player* p, float base, int n) {
    // Starting below zero makes the first frame count even when the player is still at the base
    // height. The strict comparison keeps the earliest frame of an equal peak, and frames are
    // counted from 1.
    float best = -1;
    int at = -1;
    for (int i = 0; i < n; ++i) {
      frame();
      if (y(p) - base > best) {
        best = y(p) - base;
        at = i + 1;
      }
    }
    return {best, at};
  }

  CameraFollow* camera(float left, float right, float down = -10, float up = 100) {
    GameObject* o = world.create("Main Camera");
    auto* cam = o->addComponent<Camera>();
    // The size is half the view's height, so the view is 6 units high.
    cam->orthographicSize = 3;
    auto* follow = o->addComponent<CameraFollow>();
    follow->limitLeft = left;
    follow->limitRight = right;
    follow->limitDown = down;
    follow->limitUp = up;
    return follow;
  }

  Input keys;
  test::TestWorld world;
  // Must stay below world, since members are initialised in the order of their declaration and
  // this one calls into it.
  PhysicsModule& physics = world.addModule<PhysicsModule>();
};

}  // namespace

TEST_F(PlayerTest, DefaultJumpRisesAtFifteenAndPeaksAtThreeAfterFourTenths) {
  ground(world);
  Player* p = spawn({0, 0});
  frames(5);
  ASSERT_TRUE(p->isGrounded());
  EXPECT_FLOAT_EQ(p->gravity, -37.5f);
  // These values belong together: 15 / 37.5 gives the 0.4 s to the top, and 15 * 15 / (2 * 37.5)
  // the height of 3. The short jump's 9.083 gives 82.5 / 75 = 1.1 in the same way.
  EXPECT_FLOAT_EQ(p->maxJumpVelocity, 15);
  EXPECT_NEAR(p->minJumpVelocity, 9.083f, 1e-3);

  frame({"Space"});
  // The jump set 15 units/s; this frame's gravity was applied before the move.
  EXPECT_NEAR(p->velocity.y, 15 - 37.5f / 60, 1e-4);
  auto [height, at] = peak(p, 0, 60);
  // Gravity before the move at 60 frames per second: the discrete peak is 2.875, reached by the
  // 23rd move (the jump frame's included); on the 24th, at 0.4 s, the speed is down to 0.
  EXPECT_NEAR(height, 2.875f, 2e-3);
  // peak() starts counting after the jump frame, so one is added for the move already made there.
  EXPECT_EQ(at + 1, 23);
  EXPECT_TRUE(p->isGrounded());
}

TEST_F(PlayerTest, AJumpReleasedAtOnceIsCutToTheShortJump) {
  ground(world);
  Player* p = spawn({0, 0});
  frames(5);
  frame({"Up"}, {"Up"});  // pressed and released within the frame
  EXPECT_NEAR(p->velocity.y, p->minJumpVelocity - 37.5f / 60, 1e-4);
  auto [height, at] = peak(p, 0, 60);
  (void)at;
  // The tolerance covers the frame steps: with gravity applied before each move, a start at 9.083
  // reaches about 1.03 rather than 1.1.
  EXPECT_NEAR(height, 1.1f, 0.1f);
}

TEST_F(PlayerTest, AirJumpsDependOnTheJumpCountAndTheWayIntoTheAir) {
  struct Case {
    int jumpMax;
    bool offALedge;
    int airJumps;  // extra jumps that take effect
  };
  for (Case k : {Case{1, false, 0}, Case{2, false, 1}, Case{3, false, 2}, Case{2, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "numberOfJumpMax " << k.jumpMax << (k.offALedge ? " off a ledge" : ""));
    GameObject* ledge = box(world, "Ledge", {-20, -5}, {1, 0});
    // Far below the ledge, so that a player who walked off is still falling during all three
    // attempts; a landing would turn a press into a normal ground jump.
    GameObject* below = box(world, "Below", {-20, -30}, {40, -25});
    Player* p = spawn({0, 0}, "\"numberOfJumpMax\": " + std::to_string(k.jumpMax));
    frames(5);
    if (k.offALedge) {
      // Right stays held until the ground is lost at the ledge's edge, so the player gets into the
      // air without having used a jump.
      frame({"Right"});
      while (p->isGrounded()) frame();
      frame({}, {"Right"});
    } else {
      frame({"Space"});
      frame({}, {"Space"});
    }
    int accepted = 0;
    for (int jump = 0; jump < 3; ++jump) {
      frames(6);
      const float before = p->velocity.y;
      frame({"Space"});
      frame({}, {"Space"});
      // A refused press leaves the speed 1.25 lower after two frames of gravity, so a clear rise
      // can only come from a jump.
      if (p->velocity.y > before + 1) ++accepted;
    }
    EXPECT_EQ(accepted, k.airJumps);
    world.engine().destroy(p->gameObject());
    world.engine().destroy(ledge);
    world.engine().destroy(below);
    // Lets the destroyed objects go before the next case builds its own in the same place.
    frame();
  }
}

TEST_F(PlayerTest, ForcedStandingHoldsStillAndALaterHoldReplacesTheFirst) {
  ground(world);
  Player* p = spawn({0, 0});
  frames(5);
  p->ForceStanding(0.5f);
  const float x0 = x(p);
  frame({"Right"});
  for (int i = 0; i < 17; ++i) frame();  // 0.3 s, Right held
  EXPECT_FLOAT_EQ(x(p), x0);
  frame({"Space"}, {"Space"});
  EXPECT_TRUE(p->isGrounded());  // no jump
  frame({"Left"}, {"Right"});
  EXPECT_TRUE(p->isFacingRight);  // no turn
  p->ForceStanding(0.5f);         // at 0.33 s: holds until 0.83 s
  for (int i = 0; i < 25; ++i) frame();  // 0.75 s
  // The first hold would have ended at 0.5 s. Still being held here shows that its end was
  // replaced and does not cut the second one short.
  EXPECT_TRUE(p->forceStannding);
  EXPECT_FLOAT_EQ(x(p), x0);
  for (int i = 0; i < 10; ++i) frame();  // 0.92 s: free, Left still held
  EXPECT_FALSE(p->forceStannding);
  // Left was pressed during the hold and not again, so a key that is still down takes effect as
  // soon as the hold ends.
  EXPECT_FALSE(p->isFacingRight);
  EXPECT_LT(x(p), x0);
}

TEST_F(PlayerTest, ArrowsRunAndTurnTheSpriteByTheScale) {
  ground(world);
  Player* p = spawn({0, 0});
  frames(5);
  // The press is fed on the first frame only; the key counts as held for the other 59.
  for (int i = 0; i < 60; ++i) frame(i == 0 ? std::initializer_list<const char*>{"Right"} : std::initializer_list<const char*>{});
  EXPECT_NEAR(p->velocity.x, 3, 1e-3);  // full speed after a second
  // Less than the 3 units that a full second at top speed would give, because the player first has
  // to speed up.
  EXPECT_GT(x(p), 2.5f);
  EXPECT_TRUE(p->isFacingRight);
  frame({"Left"}, {"Right"});
  EXPECT_FALSE(p->isFacingRight);
  EXPECT_LT(p->transform().localScale().x, 0);
  frame({}, {"Left"});
  EXPECT_EQ(p->input.x, 0);
  frames(30);
  EXPECT_NEAR(p->velocity.x, 0, 1e-3);
}

TEST_F(PlayerTest, TheCameraLimitsStopThePlayerAndTheView) {
  ground(world, -50, 50);
  CameraFollow* cam = camera(0, 20);
  Player* p = spawn({3, 0});
  frame();
  EXPECT_TRUE(cam->manualControl);  // the player drives the camera
  frame({"Left"});
  // Two seconds at 3 units/s are ample for the 2.65 units between the box's left edge and the
  // limit.
  for (int i = 0; i < 120; ++i) frame();
  // Stopped at the limit. The check reads the corners the last move started from, so up to two
  // frames' run (and the skin) pass before it bites.
  const float slack = 2 * 3.0f / 60 + 0.02f;
  const float left = p->controller->bounds().x;
  EXPECT_LT(left, 0.05f);
  EXPECT_GT(left, -slack);
  // The centre of the view stops half a view width inside the limit, so nothing beyond the limit
  // is shown. The same holds on the right.
  EXPECT_NEAR(cam->transform().position().x, 0 + cam->CameraHalfWidth(), 1e-4);
  frame({"Right"}, {"Left"});
  // Ten seconds at 3 units/s could cover 30 units, so only the limit can keep the player within
  // 20.
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_LT(p->controller->bounds().x + p->controller->bounds().w, 20 + slack);
  EXPECT_NEAR(cam->transform().position().x, 20 - cam->CameraHalfWidth(), 1e-4);
}

TEST_F(PlayerTest, FallingBelowTheLowerLimitEndsTheLife) {
  box(world, "Ledge", {-20, -5}, {1, 0});
  camera(-20, 20, -5);
  GameObject* gmObject = world.create("GameManager");
  auto* gm = gmObject->addComponent<GameManager>();
  gm->continueCoinCost = 1000000;  // no continue affordable
  Player* p = spawn({0, 0});
  frame();
  // Set directly instead of through StartGame(), as the fall counts as a death only while the game
  // is in play.
  gm->State = GameState::Playing;
  frame({"Right"});
  // Ends as soon as the state changes; the 90 frames are a bound that keeps a missing death from
  // hanging the test.
  for (int i = 0; i < 90 && gm->State == GameState::Playing; ++i) frame();
  // No continue affordable and no advertisement: the first death is final.
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_LT(y(p), -5);
}

TEST_F(PlayerTest, AHeadBumpHitsABlockOncePerHeadRayThatTouchesIt) {
  struct Case {
    float fromX, toX;
    int hits;
  };
  // The box is 0.7 wide around x = 0: rays at -0.35, 0 and 0.35.
  for (Case k : {Case{-1, 1, 3}, Case{-0.1f, 1, 2}, Case{0.2f, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "block from " << k.fromX << " to " << k.toX);
    GameObject* floor = ground(world);
    // The head is 1.4 above the feet, so it meets the block's underside at y = 2 after a rise of
    // 0.6, well within the short jump of the tap below.
    GameObject* block = box(world, "Block", {k.fromX, 2}, {k.toX, 3}, "Platform");
    auto* counter = block->addComponent<BumpCounter>();
    Player* p = spawn({0, 0});
    frames(3);
    frame({"Space"}, {"Space"});
    frames(60);
    // With the left edge at -0.1 the ray at -0.35 misses and two hits remain; at 0.2 only the ray
    // at 0.35 touches.
    EXPECT_EQ(counter->hits, k.hits);
    EXPECT_TRUE(p->isGrounded());
    world.engine().destroy(p->gameObject());
    world.engine().destroy(block);
    world.engine().destroy(floor);
    frame();
  }
}

TEST_F(PlayerTest, StandingTellsWhatItStandsOnEveryGroundedFrame) {
  GameObject* floor = ground(world);
  auto* log = floor->addComponent<StandLog>();
  Player* p = spawn({0, 0.5f});
  frames(30);
  // The drop of 0.5 takes about 10 frames, as ten moves add up to 0.573, which leaves just over 20
  // grounded ones.
  EXPECT_GT(log->calls, 20);
  EXPECT_EQ(log->last, p->gameObject());
  const int before = log->calls;
  frame({"Space"});
  frames(5);  // in the air
  EXPECT_EQ(log->calls, before);  // off the ground from the jump's own move on
}

TEST_F(PlayerTest, DownDropsThroughAOneWayPlank) {
  ground(world);
  plank(world, -3, 3, 1);
  Player* p = spawn({0, 1.5f});
  frames(30);
  ASSERT_NEAR(y(p), 1, 1e-3);
  frame({"Down"});
  frames(40);
  EXPECT_NEAR(y(p), 0, 1e-3);
}

TEST_F(PlayerTest, ALongFallEndsSittingWithAShakeAndAShortOneDoesNot) {
  for (float height : {1.0f, 12.0f}) {
    SCOPED_TRACE(height);
    GameObject* floor = ground(world);
    GameObject* camObject = world.create("Main Camera");
    camObject->addComponent<Camera>();
    // At a gravity of 37.5 a fall from 1 unit lasts about 0.23 s and one from 12 about 0.8 s, on
    // either side of the 0.5 s at which a fall counts as long.
    Player* p = spawn({0, height}, R"("fb_useFallingDown": true, "fd_TimeToActive": 0.5, "fd_timeIdle": 1)");
    int frame0 = 0;
    while (!p->isGrounded() && frame0++ < 200) frame();
    const bool sat = height > 5;
    EXPECT_EQ(p->forceStannding, sat);
    EXPECT_EQ(camObject->getComponent<CameraPlay_Shake>() != nullptr, sat);
    if (sat) {
      frame({"Right"});
      // 51 frames are 0.85 s, short of the 1 s hold; the 20 frames after them bring it to about
      // 1.18 s.
      for (int i = 0; i < 50; ++i) frame();
      EXPECT_TRUE(p->forceStannding);  // held for fd_timeIdle
      for (int i = 0; i < 20; ++i) frame();
      EXPECT_FALSE(p->forceStannding);
      EXPECT_EQ(camObject->getComponent<CameraPlay_Shake>(), nullptr);  // the 0.1 s shake is over
      // The keyboard outlives the case, so a key left down would still be held by the next player.
      frame({}, {"Right"});
    }
    world.engine().destroy(p->gameObject());
    world.engine().destroy(floor);
    world.engine().destroy(camObject);
    frame();
  }
}

TEST_F(PlayerTest, PushesFromSpringsRestoreJumpsAndOthersRespectGodMode) {
  ground(world);
  Player* p = spawn({0, 0}, R"("numberOfJumpMax": 2)");
  frames(3);
  // Set directly, without InitGodmode(), so no timer can end it during the test.
  p->GodMode = true;
  p->SetForce({5, 5}, false);
  EXPECT_EQ(p->velocity.x, 0);  // ignored
  p->SetForce({0, 20}, true);
  EXPECT_EQ(p->velocity.y, 20);
  // The spring also gives back the full number of jumps, so the player can jump again from the
  // air.
  EXPECT_EQ(p->numberOfJumpLeft, 2);
  p->AddForce({1, -1});
  // AddForce() adds to the speed, where SetForce() replaces it: 0 + 1 and 20 - 1. God mode does
  // not stop it.
  EXPECT_EQ(p->velocity.x, 1);
  EXPECT_EQ(p->velocity.y, 19);
}

TEST_F(PlayerTest, PausedOrNotYetPlayingThePlayerIgnoresInputButStillFalls) {
  ground(world);
  Player* p = spawn({0, 2});
  // spawn() has already put the player in play, so the pause has to come after it.
  p->PausePlayer(true);
  frame({"Right", "Space"});
  frames(60);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isGrounded());
  EXPECT_FLOAT_EQ(x(p), 0);
}

TEST_F(PlayerTest, TraceColumnsFollowThePlayerAndAreEmptyWithoutOne) {
  Trace::clearColumns();
  registerPlayerTraceColumns();
  // The process id in the name keeps test runs in parallel from writing to the same file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rl_trace_" + std::to_string(::getpid()) + ".csv")).string();
  ASSERT_TRUE(Trace::open(path));
  // Written before a player exists, which makes it the row whose player cells must be empty.
  Trace::writeRow();
  ground(world);
  Player* p = spawn({2, 0});
  frame({"Left"});
  Trace::writeRow();
  // Closed before reading, so that both rows are in the file.
  Trace::close();
  Trace::clearColumns();
  std::ifstream in(path);
  std::string header, none, some;
  std::getline(in, header);
  std::getline(in, none);
  std::getline(in, some);
  std::filesystem::remove(path);
  // The player's own columns, in this order; the input mapping adds its touch columns after them.
  const std::string mine = "frame,time,timescale,x,y,vx,vy,grounded,facing,wall,dashing,jumpsLeft,layer,health,blinking,dead,god";
  EXPECT_EQ(header.substr(0, mine.size()), mine);
  auto split = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) out.push_back(cell);
    // getline() yields no cell after a final comma, so "a,b," would give two cells instead of
    // three and the count would not match the header.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
  };
  const std::vector<std::string> names = split(header), empty = split(none), cells = split(some);
  // The sizes are asserted first because the loop below indexes all three lists.
  ASSERT_EQ(cells.size(), names.size()) << some;
  ASSERT_EQ(empty.size(), names.size()) << none;
  std::map<std::string, double> at;
  // Starts after frame, time and timescale, which have values even without a player, and ends with
  // god, the 17th column.
  for (size_t i = 3; i < 17; ++i) {
    EXPECT_EQ(empty[i], "") << names[i] << " without a player";
    at[names[i]] = std::stod(cells[i]);
  }
  EXPECT_NEAR(at["x"], x(p), 1e-3);
  EXPECT_NEAR(at["y"], 0, 1e-3);
  EXPECT_NEAR(at["vx"], p->velocity.x, 1e-3);
  EXPECT_LT(at["vx"], 0);
  EXPECT_EQ(at["grounded"], 1);
  EXPECT_EQ(at["facing"], -1);
  EXPECT_EQ(at["wall"], 0);
  EXPECT_EQ(at["dashing"], 0);
  EXPECT_EQ(at["layer"], LayerMask::NameToLayer("Player"));
  EXPECT_EQ(at["health"], p->Health());
  EXPECT_EQ(at["dead"], 0);
  EXPECT_EQ(at["god"], 0);
}

// ---- The real prefab and the real movement map

TEST_F(PlayerTest, ThePrefabLoadsCleanlyAndPutsItsEffectsAndSoundsToWork) {
  GameObject* templ = Resources::loadTemplate("prefabs/Player");
  ASSERT_NE(templ, nullptr);
  GameObject* dust = Resources::loadTemplate("prefabs/fx/JumpDust");
  GameObject* puff = Resources::loadTemplate("prefabs/fx/LandingPuff");
  ASSERT_NE(dust, nullptr);
  ASSERT_NE(puff, nullptr);
  GameObject* poolObject = world.create("SpawnPool");
  auto* pool = poolObject->addComponent<SpawnSystemHelper>();
  pool->objectsToPreload = {dust, puff};
  pool->objectsToPreloadTimes = {2, 2};

  ground(world);
  GameObject* o = world.engine().instantiate(*templ, Vec3{0, 0.5f, 0}, Quat{});
  Player* p = o->getComponent<Player>();
  ASSERT_NE(p, nullptr);
  // The pool files its copies under the template's id, so a second load of the same prefab must
  // return the same object or the effect would find no copies.
  EXPECT_EQ(p->JumpEffect.get(), dust);  // the same template the pool copies
  EXPECT_EQ(p->landingFX.get(), puff);
  ASSERT_EQ(p->jumpSound.size(), 1u);
  EXPECT_EQ(p->jumpSound[0].path, "audio/sfx/jump.wav");
  EXPECT_EQ(p->landSound.path, "audio/sfx/land.wav");
  p->IPlay();
  // The drop of 0.5 takes about 10 frames, so the landing puff is still showing when it is
  // counted.
  frames(20);
  ASSERT_TRUE(p->isGrounded());
  auto activeCopies = [&](GameObject* source) {
    int n = 0;
    for (auto& c : pool->instantiatedObjects[source->instanceId()])
      if (c->activeSelf()) ++n;
    return n;
  };
  EXPECT_EQ(activeCopies(puff), 1);  // landed
  frames(30);
  EXPECT_EQ(activeCopies(puff), 0);  // the puff went back to the pool
  frame({"Space"});
  EXPECT_EQ(activeCopies(dust), 1);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
}

TEST_F(PlayerTest, OnTheMovementMapHoldingRightCrossesEverySlopeOnTheGround) {
  // Has to come before the load, as it is what turns a .tmj map into a template.
  LevelMapBuilder::install();
  GameObject* map = Resources::loadTemplate("levels/test/movement.tmj");
  ASSERT_NE(map, nullptr) << world.logText();
  camera(0, 0);  // the map's own camera limits replace these
  auto* pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>();
  pool->objectsToPreload = {Resources::loadTemplate("prefabs/fx/JumpDust"), Resources::loadTemplate("prefabs/fx/LandingPuff")};
  pool->objectsToPreloadTimes = {2, 2};
  GameObject* level = world.engine().instantiate(*map);
  ASSERT_NE(level, nullptr);
  // The player is part of the map here, so it is looked up instead of spawned.
  Player* p = world.engine().findObjectOfType<Player>();
  ASSERT_NE(p, nullptr);
  p->IPlay();
  frames(30);
  ASSERT_TRUE(p->isGrounded());
  EXPECT_NEAR(x(p), 3.5f, 0.01f);
  frame({"Right"});
  int airborne = 0;
  float highest = 0;
  // Slopes of 20, 45 and 60 degrees up and down and the 45-degree valley lie before x 44.
  for (int i = 0; i < 2000 && x(p) < 44; ++i) {
    frame();
    if (!p->isGrounded()) ++airborne;
    highest = std::max(highest, y(p));
  }
  // The loop also ends after 2000 frames, so this tells an arrival from a player stuck on the way.
  // The 40.5 units need about 810 frames at 3 units/s.
  EXPECT_GE(x(p), 44);
  EXPECT_EQ(airborne, 0);
  // The slack allows for a last climbing move that ends slightly above the crest.
  EXPECT_NEAR(highest, 5, 0.05f);  // the 60-degree hill
  EXPECT_NEAR(y(p), 3, 1e-3);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
}
