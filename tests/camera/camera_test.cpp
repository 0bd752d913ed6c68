#include <gtest/gtest.h>

#include <cmath>

#include "camera/BlackScreenSprite.h"
#include "camera/CameraFadeInEffect.h"
#include "camera/CameraFollow.h"
#include "camera/CameraLookPoint.h"
#include "camera/CameraPlay.h"
#include "camera/FollowPlayerOffset.h"
#include "camera/ZoomZone.h"
#include "flow/GameManager.h"
#include "host/components/Keyboard.h"
#include "host/input/Input.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "player/Player.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
// Builds a camera and a player in one physics world. The camera is limited to x 0 to 40 and y 0 to
// 20, and the expected numbers in the tests are worked out from those limits.
class CameraTest : public ::testing::Test {
 protected:
  // `size` is half the view's height: with 3 the view is 6 units high and, at 1280 x 720, about
  // 10.67 wide. The limits are set before any world step, so the camera starts with them.
  CameraFollow* makeCamera(float size = 3) {
    GameObject* o = world.create("Main Camera");
    o->addComponent<Camera>()->orthographicSize = size;
    auto* follow = o->addComponent<CameraFollow>();
    follow->limitLeft = 0;
    follow->limitRight = 40;
    follow->limitDown = 0;
    follow->limitUp = 20;
    return follow;
  }
  // A stand-in player: the box and controller the camera reads; never started as a player.
  Player* makePlayer(Vec2 feet) {
    // The object's position is at the feet and the box is lifted by half its height, so the box's
    // centre lies 0.7 above: feet at (20, 8) give a centre at (20, 8.7). The camera aims at that
    // centre, not at the feet.
    GameObject* o = world.create("Player");
    o->transform().setPosition(feet);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({0.7f, 1.4f});
    box->setOffset({0, 0.7f});
    o->addComponent<Controller2D>();
    return o->addComponent<Player>();
  }

  // A started player that stays where the test puts it (frozen: its own step does nothing), and
  // the camera driven only by the test's DoFollowPlayer calls.
  Player* placedPlayer(CameraFollow* cam, Vec2 feet) {
    Player* p = makePlayer(feet);
    // The step comes first because it starts the player, and with it the controller that the tests
    // read through p->controller.
    world.step(1);
    p->Frozen(true);
    cam->manualControl = true;
    return p;
  }
  // Moves the player's box by `dx` the way its controller does (the controller remembers the
  // horizontal input it was given), then runs one follow step.
  void walk(Player* p, CameraFollow* cam, float dx, float inputX) {
    // The input is passed apart from the distance so that a test can tell a run (both to the same
    // side) from a slide without input, which the look-ahead treats differently.
    p->controller->Move(Vec3{dx, 0, 0}, Vec2{inputX, 0}, false);
    cam->DoFollowPlayer();
  }
  float camX(CameraFollow* cam) { return cam->transform().position().x; }

  // Must stay above `physics`: members are initialised in the order of declaration, and the
  // initialiser of `physics` calls addModule on this world.
  test::TestWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
};
}  // namespace

// Covers the plain follow, the clamping at the limits, limits too narrow for the view, and the
// switch that halts the camera.
TEST_F(CameraTest, FollowsThePlayerInsideTheLimits) {
  CameraFollow* cam = makeCamera();
  Player* p = makePlayer({20, 8});
  world.step(1);
  const float halfW = cam->CameraHalfWidth();
  // The half width is the half height times the aspect ratio: 3 x 1280 / 720 = 5.333.
  EXPECT_NEAR(halfW, 3 * 1280.0f / 720.0f, 1e-3);
  cam->DoFollowPlayer();
  const Vec2 centre = p->controller->bounds().center();
  // The view is centred on the player's box, while z stays at -10; a follow step must not pull the
  // camera into the plane of the level.
  EXPECT_EQ(cam->transform().position(), Vec3(centre.x, centre.y, -10));
  struct Case {
    Vec2 feet;
    Vec2 view;
  };
  // The centre of the view stays half a view inside the limits. Feet at (1, 1) would aim at (1,
  // 1.7) and are held at (5.333, 3); feet at (39, 19) aim at (39, 19.7) and are held at (34.667,
  // 17); feet at (20, -50) keep their x and are held at y 3.
  for (Case k : {Case{{1, 1}, {halfW, 3}}, Case{{39, 19}, {40 - halfW, 17}}, Case{{20, -50}, {20, 3}}}) {
    p->transform().setPosition(k.feet);
    cam->DoFollowPlayer();
    EXPECT_NEAR(cam->transform().position().x, k.view.x, 1e-4);
    EXPECT_NEAR(cam->transform().position().y, k.view.y, 1e-4);
  }
  // Limits narrower than the view: the lower bound is tested first, so it wins below it and the
  // upper bound above it.
  cam->_max.x = 2;
  // The bounds have now crossed: the lower one is 0 + 5.333 and the upper one 2 - 5.333 = -3.333.
  // The player is still at x 20, which is not below 5.333 but is above -3.333, so the view goes to
  // -3.333. At x -10 the lower test catches it first and the view goes to 5.333.
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, 2 - halfW, 1e-4);
  p->transform().setPosition(Vec2{-10, 5});
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, halfW, 1e-4);
  // Halted by another object: stays put.
  cam->isFollowing = false;
  // Without the halt this move would shift the view to x 30, well inside the lower bound, so an
  // unchanged x proves that the follow step did nothing.
  p->transform().setPosition(Vec2{30, 10});
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, halfW, 1e-4);
}

// Limits stored with the map replace those set on the camera. The first step runs without a
// player, which shows that the camera can start alone and stays in charge of its own movement
// until a player starts.
TEST_F(CameraTest, TakesTheMapsLimitsAndFollowsByItselfUntilThePlayerTakesOver) {
  GameObject* map = world.create("Level Map");
  auto* settings = map->addComponent<LevelMapSettings>();
  settings->hasCameraLimits = true;
  settings->cameraMin = {-5, -2};
  settings->cameraMax = {50, 14};
  CameraFollow* cam = makeCamera();
  GameObject* p = world.create("Somebody");
  (void)p;
  world.step(1);
  // makeCamera set 0 to 40 and 0 to 20, so these values can only have come from the map's
  // settings.
  EXPECT_EQ(cam->_min, Vec2(-5, -2));
  EXPECT_EQ(cam->_max, Vec2(50, 14));
  EXPECT_FALSE(cam->manualControl);

  Player* player = makePlayer({10, 5});
  world.step(1);  // the player's start sets manual control...
  EXPECT_TRUE(cam->manualControl);
  cam->manualControl = false;  // ...and without it the camera's own late step follows
  player->transform().setPosition(Vec2{12, 5});
  world.step(1);
  // With the map's limits the view's centre may lie between -5 + 5.333 and 50 - 5.333, so x 12 is
  // reached without clamping.
  EXPECT_NEAR(cam->transform().position().x, 12, 1e-4);
}

// Two shakes started together are counted apart: the 0.2 s one must end without cutting the 0.5 s
// one short, and the later one must not replace the earlier.
TEST_F(CameraTest, OverlappingShakesEachRunToTheirOwnEnd) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  CameraFollow* cam = makeCamera();
  world.step(1);
  CameraPlay::EarthQuakeShake(0.2f, 30, 1);
  CameraPlay::EarthQuakeShake(0.5f);
  world.step(1);
  EXPECT_EQ(render.effects().shakeCount, 2u);
  EXPECT_FLOAT_EQ(render.effects().shakes[1].size, 2);  // the short form's size
  // About 0.32 s have passed since the start, which is beyond 0.2 but short of 0.5. The next 0.3 s
  // bring it to about 0.62, past both.
  world.stepSeconds(0.3f);
  EXPECT_EQ(render.effects().shakeCount, 1u);
  world.stepSeconds(0.3f);
  EXPECT_EQ(render.effects().shakeCount, 0u);
  // A running shake is a component on the camera's object. It has to remove itself when it ends,
  // or the components would pile up with every shake.
  EXPECT_EQ(cam->gameObject()->getComponent<CameraPlay_Shake>(), nullptr);
}

TEST_F(CameraTest, APlayerStandingStillDoesNotJitterTheViewEvenWithTheDefaultAreaSize) {
  // The default focus area is 0 x 0: narrower than the box, it would be pushed by the box's left
  // edge and then its right edge in turn, every frame. Each side is at least the box's size.
  CameraFollow* cam = makeCamera();
  Player* p = placedPlayer(cam, {20, 8});
  cam->DoFollowPlayer();
  const float x = camX(cam);
  // Five steps with an unmoved box: a view that was pushed left and right in turn would differ
  // from x on at least one of them.
  for (int i = 0; i < 5; ++i) {
    cam->DoFollowPlayer();
    EXPECT_FLOAT_EQ(camX(cam), x) << "step " << i;
  }
  EXPECT_NEAR(x, p->controller->bounds().center().x, 1e-4);
}

// The view moves with the focus area, and the area moves only when the box crosses its edge, and
// then by the part that sticks out.
TEST_F(CameraTest, TheFocusAreaIsDraggedByExactlyTheOvershoot) {
  CameraFollow* cam = makeCamera();
  cam->focusAreaSize = {3, 4};
  Player* p = placedPlayer(cam, {20, 8});
  cam = CameraFollow::Instance.get();
  // This first step fixes the starting point with the box in the middle of the area: half the area
  // is 1.5, half the box 0.35, which leaves 1.15 of free way to each side.
  cam->DoFollowPlayer();
  const float x = camX(cam);
  walk(p, cam, 1.0f, 1);  // inside: the box's right edge is 1.5 - 0.35 from the area's
  EXPECT_FLOAT_EQ(camX(cam), x);
  // The first walk used 1.0 of the 1.15, so 0.15 is left, and a walk of 0.5 pushes the area by 0.5
  // - 0.15 = 0.35.
  walk(p, cam, 0.5f, 1);  // 0.35 past the edge
  EXPECT_NEAR(camX(cam), x + 0.35f, 1e-4);
  // The area's velocity is the distance moved in this step, not a speed per second.
  EXPECT_NEAR(cam->focusArea.velocity.x, 0.35f, 1e-4);
}

// Look-ahead shifts the view ahead of the area's movement. The focus area keeps its default size
// here, so it is as wide as the box and even a walk of 0.1 drags it, which is what gives the
// look-ahead a direction.
TEST_F(CameraTest, LookAheadLeadsTheRunTurnsWithItAndEasesOnWithoutInput) {
  CameraFollow* cam = makeCamera();
  cam->lookAheadDstX = 4;
  Player* p = placedPlayer(cam, {20, 8});
  cam->DoFollowPlayer();
  walk(p, cam, 0.1f, 1);
  EXPECT_FLOAT_EQ(cam->targetLookAheadX, 4);
  EXPECT_NEAR(camX(cam) - p->controller->bounds().center().x, 4, 1e-4) << "smoothing time 0 snaps";
  // A turn: pushed left with the stick left, the aim goes to the other side at once.
  walk(p, cam, -0.1f, -1);
  EXPECT_FLOAT_EQ(cam->targetLookAheadX, -4);
  // Still sliding left without input: a quarter of the remaining gap on every step.
  walk(p, cam, -0.1f, 0);
  EXPECT_FLOAT_EQ(cam->targetLookAheadX, -4);
  // Puts the current shift back to the middle to make the easing visible; the call before it
  // started at -4, where no gap was left. From 0 the next aim is 0 + (-4 - 0) / 4 = -1. The shift
  // snaps there, so the step after it aims at -1 + (-4 + 1) / 4 = -1.75.
  cam->currentLookAheadX = 0;
  walk(p, cam, -0.1f, 0);
  EXPECT_FLOAT_EQ(cam->targetLookAheadX, -1);
  walk(p, cam, -0.1f, 0);
  EXPECT_FLOAT_EQ(cam->targetLookAheadX, -1 + (-4 + 1) / 4.0f);
}

// Tests the smoothing function alone, without a world. The velocity `v` is passed by reference and
// carries the motion from one call to the next, so a caller needs one such variable for each value
// it smooths.
TEST(CameraSmoothing, ClosesTheGapWithoutOvershootAndSnapsWithoutASmoothingTime) {
  float v = 0, x = 0;
  // 120 steps of 1/60 s are 2 s, more than six smoothing times, enough to come within 0.01 of the
  // goal. Each step must move forward or stay, and must not pass 10.
  for (int i = 0; i < 120; ++i) {
    const float next = CameraFollow::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    EXPECT_GE(next, x);
    EXPECT_LE(next, 10.0f);
    x = next;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  // A smoothing time of 0 (the default) or below 0.0001 snaps, also when no time passed.
  for (float time : {0.0f, 5e-5f, -1.0f}) {
    // A leftover velocity must be cleared by a snap, or it would push the value off its goal once
    // smoothing is used again.
    v = 3;
    EXPECT_EQ(CameraFollow::SmoothDamp(1, 7, v, time, 1.0f / 60), 7.0f) << time;
    EXPECT_EQ(CameraFollow::SmoothDamp(1, 7, v, time, 0), 7.0f) << time;
    EXPECT_EQ(v, 0.0f);
  }
  v = 0;
  // With a real smoothing time but no time passed the value stays at 1. This is a case of its own
  // because a velocity is a distance divided by the time step, which is 0 here.
  EXPECT_EQ(CameraFollow::SmoothDamp(1, 7, v, 0.3f, 0), 1.0f) << "no time, no move, no NaN";
}

TEST_F(CameraTest, VerticalSmoothingFollowsTheAreaGently) {
  CameraFollow* cam = makeCamera();
  cam->verticalSmoothTime = 0.2f;
  Player* p = placedPlayer(cam, {20, 8});
  // Starts the view below its goal of 8.7, the centre of a box with feet at y 8. Both heights lie
  // inside the vertical range of 3 to 17, so no clamping hides the smoothing.
  cam->transform().setPosition(Vec3{20, 5, -10});
  cam->DoFollowPlayer();
  const float target = p->controller->bounds().center().y;
  const float y1 = cam->transform().position().y;
  EXPECT_GT(y1, 5);
  EXPECT_LT(y1, target);
  // The world is not stepped between these calls; the repeated follow steps alone have to close
  // the gap.
  for (int i = 0; i < 120; ++i) cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().y, target, 1e-3);
}

// A zoom request is known by the address given with it, so `a` and `b` serve as two distinct
// owners and their values do not matter. The latest request still open sets the size.
TEST_F(CameraTest, OverlappingZoomRequestsLastEnteredWinsAndTheViewRelaxesOnlyWhenAllAreGone) {
  CameraFollow* cam = makeCamera(5);
  world.step(1);
  int a = 0, b = 0;
  cam->ZoomIn(2, &a);
  cam->ZoomIn(3, &b);
  EXPECT_TRUE(cam->isZooming);
  EXPECT_FLOAT_EQ(cam->ZoomSize, 3);
  // Ending the older request must not disturb the newer one: the size stays 3 because `b` is still
  // open.
  cam->ZoomOut(&a);  // left the first zone, still in the second
  EXPECT_TRUE(cam->isZooming);
  EXPECT_FLOAT_EQ(cam->ZoomSize, 3);
  cam->ZoomIn(2, &a);  // back into the first: it was entered last
  EXPECT_FLOAT_EQ(cam->ZoomSize, 2);
  // Now `b` is the older one, so closing it leaves the size of `a`, 2, in force. Closing `a` as
  // well empties the list and ends the zoom.
  cam->ZoomOut(&b);
  EXPECT_FLOAT_EQ(cam->ZoomSize, 2);
  cam->ZoomOut(&a);
  EXPECT_FALSE(cam->isZooming);
  cam->ZoomIn(4);  // a plain request, ended by a plain ZoomOut
  cam->ZoomOut();
  EXPECT_FALSE(cam->isZooming);
}

// Runs a zoom from a real trigger overlap. The zone covers x 28 to 32 and y 7 to 11: feet at (30,
// 8) put the whole box inside, feet at (20, 8) put it well outside.
TEST_F(CameraTest, AZoomZoneZoomsWhileThePlayerIsInsideAndRelaxesAfter) {
  CameraFollow* cam = makeCamera(5);
  GameObject* zone = world.create("Zoom");
  zone->transform().setPosition(Vec2{30, 9});
  auto* box = zone->addComponent<BoxCollider2D>();
  box->setSize({4, 4});
  box->setTrigger(true);
  auto* zz = zone->addComponent<ZoomZone>();
  Player* p = placedPlayer(cam, {20, 8});
  Camera* view = cam->getComponent<Camera>();
  // The world step lets physics report entering and leaving, then the follow step applies the zoom
  // to the view. Both are needed in every frame, because manual control stops the camera from
  // following by itself.
  auto followFor = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      world.step(1);
      cam->DoFollowPlayer();
    }
  };
  followFor(0.5f);
  EXPECT_FLOAT_EQ(view->orthographicSize, 5);
  p->transform().setPosition(Vec2{30, 8});
  followFor(4);
  EXPECT_TRUE(zz->isZooming);
  // The view closes in gradually, so after 4 s it is compared with a tolerance rather than
  // exactly.
  EXPECT_NEAR(view->orthographicSize, 2.5f, 0.05f);
  p->transform().setPosition(Vec2{20, 8});
  followFor(1);
  EXPECT_FALSE(zz->isZooming);
  EXPECT_FALSE(cam->isZooming);
  EXPECT_NEAR(view->orthographicSize, 5, 0.01f);  // the relax blend is fast (3 x speed)
}

TEST_F(CameraTest, IdleZoomStartsAfterTheIdleTimeAndAnyInputResetsIt) {
  Input keys;
  Keyboard::install(&keys);
  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  CameraFollow* cam = makeCamera(5);
  cam->allowAutoZoomIn = true;
  placedPlayer(cam, {20, 8});
  gm->State = GameState::Playing;
  Camera* view = cam->getComponent<Camera>();
  auto followFor = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      keys.beginFrame();
      world.step(1);
      cam->DoFollowPlayer();
    }
  };
  followFor(2.9f);
  EXPECT_FLOAT_EQ(view->orthographicSize, 5) << "not idle long enough";
  followFor(1.0f);
  EXPECT_LT(view->orthographicSize, 4.2f);
  EXPECT_GE(view->orthographicSize, 4.0f) << "80% of the starting size";
  keys.beginFrame();
  keys.keyDown("Space");  // one touch of a key
  world.step(1);
  keys.keyUp("Space");
  followFor(0.5f);
  EXPECT_LT(cam->timeCounting, 0.6f);
  EXPECT_NEAR(view->orthographicSize, 5, 0.01f);
  // A key held down (a dart thrown over and over, the hero standing) is input all along.
  keys.beginFrame();
  keys.keyDown("K");
  followFor(5);
  EXPECT_LT(cam->timeCounting, 0.1f);
  EXPECT_NEAR(view->orthographicSize, 5, 0.01f);
  keys.keyUp("K");
  // Not counted while the game is not being played.
  gm->State = GameState::Menu;
  const float counted = cam->timeCounting;
  followFor(1);
  EXPECT_FLOAT_EQ(cam->timeCounting, counted);
  Keyboard::install(nullptr);
}

// A layer's speed is the percentage of the camera's movement that it takes over.
TEST_F(CameraTest, ParallaxLayersFollowTheirShareOfTheCameraAndRepeatAroundTheView) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  (void)render;
  CameraFollow* cam = makeCamera();
  cam->transform().setPosition(Vec3{10, 5, -10});
  GameObject* layer = world.create("Hills");
  layer->transform().setPosition(Vec2{10, 2});
  auto* parallax = layer->addComponent<FollowPlayerOffset>();
  parallax->speed = 60;
  // The layer's start fixes the camera and layer positions from which later offsets are measured,
  // so the camera is placed before this step and moved after it.
  world.step(1);
  cam->transform().setPosition(Vec3{20, 7, -10});
  FollowPlayerOffset::FollowAll();
  // The camera moved by (10, 2) and the layer takes 60% of that: 10 + 6 = 16 and 2 + 1.2 = 3.2.
  EXPECT_NEAR(layer->transform().position().x, 16, 1e-4);
  EXPECT_NEAR(layer->transform().position().y, 3.2f, 1e-4);
  // Pictures repeating every 20 units: the layer jumps by whole repeats to stay on the view.
  parallax->repeatWidth = 20;
  // The camera is now 100 from its start, so the layer's share alone would put it at 10 + 60 = 70,
  // which is 40 behind the view. Two repeats of 20 bring it to 110. The two checks ask for a whole
  // number of repeats and for a distance of at most half a repeat.
  cam->transform().setPosition(Vec3{110, 5, -10});
  parallax->Follow();
  const float x = layer->transform().position().x;
  EXPECT_NEAR(std::fmod(x - (10 + 100 * 0.6f), 20.0f), 0, 1e-3);
  EXPECT_LE(std::fabs(x - 110), 10.0f);
}

namespace {
// Pointers to the objects of one look-point scene. The world that created them owns them, so they
// are valid only while it lives.
struct LookPointScene {
  CameraLookPoint* look = nullptr;
  GameObject *target = nullptr, *limitMin = nullptr, *limitMax = nullptr, *spot = nullptr, *gate = nullptr;
};
LookPointScene lookPoint(test::TestWorld& world) {
  LookPointScene s;
  auto marker = [&](const char* name, Vec2 at) {
    GameObject* o = world.create(name);
    o->transform().setPosition(at);
    return o;
  };
  s.target = marker("Target", {34, 10});
  s.limitMin = marker("LimitMin", {18, 0});
  s.limitMax = marker("LimitMax", {38, 0});
  s.spot = marker("Spot", {24, 0});
  s.gate = marker("Gate", {18, 8});
  // The gate starts switched off; closing it means switching it on, which the tests read through
  // activeSelf.
  s.gate->setActive(false);
  s.look = world.create("LookPoint")->addComponent<CameraLookPoint>();
  s.look->targetCameraLook = s.target;
  s.look->limitMinPos = s.limitMin;
  s.look->limitMaxPos = s.limitMax;
  s.look->movePlayerToPointPos = s.spot;
  s.look->theGate = s.gate;
  return s;
}
}  // namespace

TEST_F(CameraTest, ALookPointPansOutAndBackWalksThePlayerClosesTheGateOnceAndGivesBack) {
  CameraFollow* cam = makeCamera();
  Player* p = placedPlayer(cam, {20, 8});
  // placedPlayer froze the player; it is released here so that the later checks show the look
  // point freezing it and letting it go.
  p->Frozen(false);
  LookPointScene s = lookPoint(world);
  cam->DoFollowPlayer();
  Collider2D* body = p->getComponent<BoxCollider2D>();
  // The trigger is called directly, so the player does not have to stand in a zone; the sequence
  // then runs on world steps.
  s.look->OnTriggerEnter2D(body);
  EXPECT_TRUE(s.look->isWorked);
  EXPECT_FLOAT_EQ(cam->_min.x, 18);
  EXPECT_FLOAT_EQ(cam->_max.x, 38);
  EXPECT_TRUE(p->isFrozen());
  EXPECT_FALSE(cam->isFollowing);
  float nearest = 1e9f;
  for (int i = 0; i < 30; ++i) {  // half a second: half-way out at rate 1
    world.step(1);
    nearest = std::min(nearest, std::fabs(camX(cam) - 34));
  }
  EXPECT_GT(nearest, 1) << "still on the way out";
  world.step(30);
  // The target lies beyond what following would allow, 38 - 5.333 = 32.667. Coming within 0.5 of
  // 34 shows that the pan is not held by the limits.
  EXPECT_NEAR(camX(cam), 34, 0.5f) << "at the target";
  world.stepSeconds(0.6f);  // back at rate 2: to the new left limit's view
  // The player is at x 20, left of the lowest view centre the new limits allow, 18 + 5.333 =
  // 23.333, so the pan returns to that bound and not to the player.
  EXPECT_NEAR(camX(cam), 18 + cam->CameraHalfWidth(), 1e-3);
  world.stepSeconds(0.8f);  // the walk at rate 1.5
  EXPECT_NEAR(p->transform().position().x, 24, 1e-3);
  EXPECT_TRUE(s.gate->activeSelf());
  EXPECT_TRUE(p->isFrozen()) << "waiting for the gate";
  world.stepSeconds(1.1f);
  EXPECT_FALSE(p->isFrozen());
  EXPECT_TRUE(cam->isFollowing);
  // Once only.
  s.gate->setActive(false);
  // The gate was switched off again first, so a second run of the sequence would show as a gate
  // switched on or a frozen player.
  s.look->OnTriggerEnter2D(body);
  world.stepSeconds(0.5f);
  EXPECT_FALSE(s.gate->activeSelf());
  EXPECT_FALSE(p->isFrozen());
}

// A duration worked out as 1 / rate has no meaning for 0 or less, so such rates must finish at
// once. A missing marker skips its own step, logs one warning and lets the rest of the sequence go
// on.
TEST_F(CameraTest, ALookPointWithZeroRatesIsInstantAndMissingMarkersAreSkippedWithAWarning) {
  CameraFollow* cam = makeCamera();
  Player* p = placedPlayer(cam, {20, 8});
  p->Frozen(false);
  LookPointScene s = lookPoint(world);
  s.look->cameraMoveToSpeed = 0;
  s.look->cameraMoveBackSpeed = -1;
  s.look->movePlayerSpeed = 0;
  s.look->delayGate = 0;
  s.look->limitMaxPos = {};
  s.look->theGate = {};
  // Without the upper marker the old upper limit has to survive, so it is noted before the
  // trigger.
  const float maxBefore = cam->_max.x;
  s.look->OnTriggerEnter2D(p->getComponent<BoxCollider2D>());
  world.step(5);  // pan out, pan back and walk: a frame each
  EXPECT_FALSE(p->isFrozen()) << "a rate of 0 or less must not leave the player frozen";
  EXPECT_TRUE(cam->isFollowing);
  EXPECT_NEAR(p->transform().position().x, 24, 1e-4);
  EXPECT_FLOAT_EQ(cam->_max.x, maxBefore);
  EXPECT_EQ(world.logCount("limitMaxPos is not set"), 1);
  EXPECT_EQ(world.logCount("theGate is not set"), 1);
}

TEST_F(CameraTest, AShakeKeepsItsStrengthThenFallsOffOverItsLastQuarter) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  makeCamera();
  world.step(1);
  CameraPlay::EarthQuakeShake(1.0f, 15, 2);
  std::vector<float> sizes;
  // sizes[i] is the strength after i + 1 steps of 1/60 s. For a shake of 1 s the last quarter
  // starts at 0.75 s, around index 44.
  for (int i = 0; i < 62; ++i) {
    world.step(1);
    sizes.push_back(render.effects().shakeCount ? render.effects().shakes[0].size : 0.0f);
  }
  EXPECT_FLOAT_EQ(sizes[1], 2);
  EXPECT_FLOAT_EQ(sizes[40], 2) << "two thirds in: still full strength";
  // Index 52 is 0.883 s in, with 0.117 of the last 0.25 s left; a straight fall from 2 would give
  // about 0.93 there.
  EXPECT_LT(sizes[52], 1.2f);
  EXPECT_GT(sizes[52], 0.0f);
  for (int i = 46; i < 58; ++i) EXPECT_LE(sizes[i + 1], sizes[i]) << i;
  EXPECT_EQ(sizes.back(), 0.0f) << "gone after its time";
}

// A fade starts at full colour and clears over its time, then removes its own object. The lambda
// sets time and colour before the next step, so the fade starts with them.
TEST_F(CameraTest, FadesRunTheirTimeAZeroTimeEndsAtOnceAndANewOneReplacesTheOld) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  auto fade = [&](float time, Color c) {
    auto* f = world.create("Fade")->addComponent<CameraFadeInEffect>();
    f->time = time;
    f->color = c;
    return f;
  };
  fade(1, Color::white());
  world.step(1);
  EXPECT_GT(render.effects().fade.a, 0.95f);
  world.stepSeconds(0.5f);
  // 31 frames of 1/60 s have passed, so about 1 - 0.517 = 0.483 of the cover is left.
  EXPECT_NEAR(render.effects().fade.a, 0.5f, 0.05f);
  world.stepSeconds(0.55f);
  EXPECT_EQ(render.effects().fade.a, 0.0f);
  EXPECT_EQ(world.engine().find("Fade"), nullptr) << "about 1 s: gone";

  // A time of 0 must not be used as a divisor; the fade has to end and leave no cover behind.
  fade(0, Color::black());
  world.step(2);
  EXPECT_EQ(render.effects().fade.a, 0.0f);
  EXPECT_EQ(world.engine().find("Fade"), nullptr);

  fade(2, Color::white());
  world.stepSeconds(1);
  fade(1, Color{1, 0, 0, 1});  // replaces the half-done white fade
  world.step(1);
  // White has green 1 and red has green 0, so a green of exactly 0 shows that nothing of the old
  // fade is mixed in.
  EXPECT_EQ(render.effects().fade.g, 0.0f);
  EXPECT_GT(render.effects().fade.a, 0.95f);
  world.stepSeconds(1.1f);
  EXPECT_EQ(render.effects().fade.a, 0.0f) << "the old fade does not come back";
}

TEST_F(CameraTest, TheBlackScreenShowsAndHidesOverItsTimer) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  auto* black = world.create("Black")->addComponent<BlackScreenSprite>();
  world.step(1);
  EXPECT_EQ(BlackScreenSprite::instance.get(), black);
  EXPECT_EQ(render.effects().blackCover.a, 0.0f);
  black->Show(0.1f);
  world.step(3);
  // Three frames are 0.05 s, half of the 0.1 s timer, so the cover is about half opaque.
  EXPECT_GT(render.effects().blackCover.a, 0.3f);
  EXPECT_LT(render.effects().blackCover.a, 0.7f);
  world.stepSeconds(0.1f);
  EXPECT_EQ(render.effects().blackCover, Color::black());
  black->Hide(0);
  EXPECT_EQ(render.effects().blackCover.a, 0.0f) << "a timer of 0 is instant";
  black->Show(0.1f, Color{1, 1, 1, 1});
  // A new colour applies at once, but its alpha starts at 0 and grows with the timer, so showing
  // the cover does not flash. No world step lies between the call and this check.
  EXPECT_EQ(render.effects().blackCover, (Color{1, 1, 1, 0}));
}

// With the camera at (10, 5) and a half height of 3 the view spans y 2 to 8, so y 2 gives 0 and y
// 6.5 gives 4.5 / 6 = 0.75. The fractions grow to the right and upwards.
TEST_F(CameraTest, ScreenPositionsAreFractionsOfTheView) {
  world.addModule<RenderModule>(nullptr);
  CameraFollow* cam = makeCamera(3);
  cam->transform().setPosition(Vec3{10, 5, -10});
  world.step(1);
  const float halfW = cam->CameraHalfWidth();
  EXPECT_NEAR(CameraPlay::PosScreenX({10, 5, 0}), 0.5f, 1e-5);
  EXPECT_NEAR(CameraPlay::PosScreenX({10 + halfW, 5, 0}), 1, 1e-5);
  EXPECT_NEAR(CameraPlay::PosScreenY({10, 2, 0}), 0, 1e-5);
  EXPECT_NEAR(CameraPlay::PosScreenY({10, 6.5f, 0}), 0.75f, 1e-5);
}
