// The on-screen controls as the level scene carries them (the real prefab): when they are seen,
// and the buttons' press / release pairs under one or two fingers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestLevel.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/Register.h"
#include "host/components/EngineComponents.h"
#include "host/components/Physics2D.h"
#include "host/core/Launch.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UiComponents.h"
#include "host/ui/UiModule.h"
#include "player/ControllerInput.h"
#include "player/Player.h"
#include "player/Register.h"
#include "player/TouchButton.h"
#include "player/TouchControls.h"
#include "ui/Register.h"

using namespace host;
using namespace testlevel;

namespace {

// Button centres in the reference canvas from the top left, as the prefab places them.
constexpr Vec2 kLeft{120, 600}, kRight{290, 600}, kJump{1155, 595};

// Each test sets its Launch flag first and then calls level() itself, so the controls load with
// that choice already made. The pointers below stay null until level() has run.
class TouchControlsTest : public ::testing::Test {
 protected:
  // Component types are registered before any JSON is loaded, because the JSON names them by
  // string. The screen size is likewise set before a test converts canvas points to pixels.
  void SetUp() override {
    loadProject();
    registerEngineComponents();
    registerUiComponents();
    registerPlayerComponents();
    registerFlowComponents();
    registerEnemiesComponents();
    registerCameraComponents();
    registerGameUiComponents();
    world.input().setScreen({1280, 720});
    ground(world);
  }

  // Kept out of SetUp so that a test can choose its flags first, and can build the scene again
  // after destroying the old objects. A failed ASSERT in here returns from level() only; the
  // calling test carries on.
  void level() {
    player = world.fromJson(R"({"name": "Player", "tag": "Player", "layer": "Player",
        "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player"}],
        "children": [{"name": "Sprite", "components": [
          {"type": "SpriteRenderer", "size": [1, 1.5], "pivot": [0.5, 0]},
          {"type": "Animator", "controller": "anim/player.json"}]}]})")
                 ->getComponent<Player>();
    gm = world.create("GameManager")->addComponent<GameManager>();
    // The stream is not checked: a file that cannot be opened just leaves the text empty.
    std::ifstream in(test::TestWorld::assetsDir() + "/prefabs/ui/TouchControls.json");
    std::stringstream text;
    text << in.rdbuf();
    controls = world.fromJson(text.str(), "prefabs/ui/TouchControls.json");
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(world.errorCount(), 0) << world.logText();
    input = controls->getComponent<ControllerInput>();
    world.step(1);
    gm->StartGame();
    world.step(2);
  }

  Input& in() { return world.input(); }
  // Steps first and calls beginFrame afterwards, so the pointer and key events a test sent since
  // the last frame are still in place when the step runs.
  void frame() {
    world.step(1);
    in().beginFrame();
  }
  // Positions are canvas points, like the button centres above, and are turned into pixels here.
  // The finger number tells simultaneous touches apart.
  void down(int finger, Vec2 at) { in().pointerDown(finger, in().toPixels(at)); }
  void move(int finger, Vec2 at) { in().pointerMove(finger, in().toPixels(at)); }
  void up(int finger, Vec2 at) { in().pointerUp(finger, in().toPixels(at)); }
  float alpha() { return controls->getComponent<CanvasGroup>()->alpha; }

  // Members are initialised in declaration order, so the world must stay above the modules that
  // are added to it.
  test::FlowWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
  UiModule& ui = world.addModule<UiModule>(&world.input());
  Player* player = nullptr;
  GameManager* gm = nullptr;
  GameObject* controls = nullptr;
  ControllerInput* input = nullptr;
};

TEST_F(TouchControlsTest, AClickShowsThemAndKeysHideThemUnlessTheSettingOrTheFlagKeepsThem) {
  enum class Keep { Nothing, Flag, Setting };
  for (Keep keep : {Keep::Nothing, Keep::Flag, Keep::Setting}) {
    SCOPED_TRACE(static_cast<int>(keep));
    // Both switches are written on every pass, so the flag set in the second pass does not leak
    // into the third.
    Launch::get().touchControls = keep == Keep::Flag;
    TouchControls::SetAlwaysShownSetting(keep == Keep::Setting);
    level();
    const bool kept = keep != Keep::Nothing;
    EXPECT_EQ(alpha(), kept ? 1 : 0);

    down(0, {640, 300});  // a click anywhere
    frame();
    up(0, {640, 300});
    world.stepSeconds(0.3f);
    EXPECT_EQ(alpha(), 1);
    EXPECT_TRUE(controls->getComponent<CanvasGroup>()->interactable);

    // The thumb stays down until after the checks. When nothing keeps the controls, the run flag
    // can therefore not have been cleared by a lift, and the kept passes show that the key alone
    // does not clear it.
    down(1, kRight);  // a thumb on the run button, then a key
    frame();
    ASSERT_TRUE(input->isMovingRight);
    in().keyDown("D");
    frame();
    in().keyUp("D");
    world.stepSeconds(0.3f);
    EXPECT_EQ(alpha(), kept ? 1 : 0) << "a key hides them unless they are kept";
    EXPECT_EQ(input->isMovingRight, kept) << "hidden, the run button lets go";
    // The late lift reaches controls that may already be hidden, and must not bring them back.
    up(1, kRight);
    frame();
    EXPECT_EQ(controls->getComponent<CanvasGroup>()->interactable, kept);
    // The three objects level() made are removed and a step is run before the next pass builds new
    // ones; the ground from SetUp stays.
    world.engine().destroy(controls);
    world.engine().destroy(player->gameObject());
    world.engine().destroy(gm->gameObject());
    world.step(1);
  }
}

TEST_F(TouchControlsTest, ARunButtonTakesASlidingThumbAndJumpWaitsForTheLastFinger) {
  Launch::get().touchControls = true;
  level();
  down(1, kRight);
  frame();
  EXPECT_TRUE(input->isMovingRight);
  EXPECT_EQ(player->input.x, 1);
  move(1, kLeft);  // rocks onto the left button without lifting
  frame();
  EXPECT_FALSE(input->isMovingRight);
  EXPECT_TRUE(input->isMovingLeft);
  EXPECT_EQ(player->input.x, -1);
  up(1, kLeft);
  frame();
  EXPECT_EQ(player->input.x, 0);

  down(1, kJump);
  frame();
  // The jump must still be faster than the minimum here, or the later cut could not be told from
  // an ordinary slow rise.
  ASSERT_GT(player->velocity.y, player->minJumpVelocity);
  down(2, kJump);  // a second finger on the same button
  frame();
  // The finger that started the jump leaves first, so this fails if the button follows only its
  // first finger.
  up(1, kJump);
  frame();
  EXPECT_GT(player->velocity.y, player->minJumpVelocity) << "still held by the second finger";
  up(2, kJump);
  frame();
  EXPECT_LE(player->velocity.y, player->minJumpVelocity) << "the last finger up cuts the jump";
}

TEST_F(TouchControlsTest, HidingALayoutLetsGoOfItsHeldButton) {
  Launch::get().touchControls = true;
  level();
  down(1, kRight);
  frame();
  ASSERT_TRUE(input->isMovingRight);
  input->PLATFORM->setActive(false);  // e.g. a dialog hides the controls
  // Checked before any frame runs: the release has to happen within setActive itself, with the
  // finger still down. The frame afterwards lets the player's own input be checked too.
  EXPECT_FALSE(input->isMovingRight);
  EXPECT_FALSE(controls->findChild("PLATFORM/Right")->getComponent<TouchButton>()->isHeld());
  frame();
  EXPECT_EQ(player->input.x, 0);
}

}  // namespace
