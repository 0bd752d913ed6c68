#include <gtest/gtest.h>

#include "camera/CameraFollow.h"
#include "camera/CameraPlay.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "player/Player.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
class CameraTest : public ::testing::Test {
 protected:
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
    GameObject* o = world.create("Player");
    o->transform().setPosition(feet);
    auto* box = o->addComponent<BoxCollider2D>();
    box->size = {0.7f, 1.4f};
    box->offset = {0, 0.7f};
    box->refresh();
    o->addComponent<Controller2D>();
    return o->addComponent<Player>();
  }

  test::TestWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
};
}  // namespace

TEST_F(CameraTest, FollowsThePlayerInsideTheLimits) {
  CameraFollow* cam = makeCamera();
  Player* p = makePlayer({20, 8});
  world.step(1);
  const float halfW = cam->CameraHalfWidth();
  EXPECT_NEAR(halfW, 3 * 1280.0f / 720.0f, 1e-3);
  cam->DoFollowPlayer();
  const Vec2 centre = p->controller->bounds().center();
  EXPECT_EQ(cam->transform().position(), Vec3(centre.x, centre.y, -10));
  struct Case {
    Vec2 feet;
    Vec2 view;
  };
  for (Case k : {Case{{1, 1}, {halfW, 3}}, Case{{39, 19}, {40 - halfW, 17}}, Case{{20, -50}, {20, 3}}}) {
    p->transform().setPosition(k.feet);
    cam->DoFollowPlayer();
    EXPECT_NEAR(cam->transform().position().x, k.view.x, 1e-4);
    EXPECT_NEAR(cam->transform().position().y, k.view.y, 1e-4);
  }
  // Limits narrower than the view: the lower bound is tested first, so it wins below it and the
  // upper bound above it.
  cam->_max.x = 2;
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, 2 - halfW, 1e-4);
  p->transform().setPosition(Vec2{-10, 5});
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, halfW, 1e-4);
  // Halted by another object: stays put.
  cam->isFollowing = false;
  p->transform().setPosition(Vec2{30, 10});
  cam->DoFollowPlayer();
  EXPECT_NEAR(cam->transform().position().x, halfW, 1e-4);
}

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
  EXPECT_EQ(cam->_min, Vec2(-5, -2));
  EXPECT_EQ(cam->_max, Vec2(50, 14));
  EXPECT_FALSE(cam->manualControl);

  Player* player = makePlayer({10, 5});
  world.step(1);  // the player's start sets manual control...
  EXPECT_TRUE(cam->manualControl);
  cam->manualControl = false;  // ...and without it the camera's own late step follows
  player->transform().setPosition(Vec2{12, 5});
  world.step(1);
  EXPECT_NEAR(cam->transform().position().x, 12, 1e-4);
}

TEST_F(CameraTest, OverlappingShakesEachRunToTheirOwnEnd) {
  RenderModule& render = world.addModule<RenderModule>(nullptr);
  CameraFollow* cam = makeCamera();
  world.step(1);
  CameraPlay::EarthQuakeShake(0.2f, 30, 1);
  CameraPlay::EarthQuakeShake(0.5f);
  world.step(1);
  EXPECT_EQ(render.effects().shakeCount, 2u);
  EXPECT_FLOAT_EQ(render.effects().shakes[1].size, 2);  // the short form's size
  world.stepSeconds(0.3f);
  EXPECT_EQ(render.effects().shakeCount, 1u);
  world.stepSeconds(0.3f);
  EXPECT_EQ(render.effects().shakeCount, 0u);
  EXPECT_EQ(cam->gameObject()->getComponent<CameraPlay_Shake>(), nullptr);
}
