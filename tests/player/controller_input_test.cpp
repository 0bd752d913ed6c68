// The input mapping: touch operations gated by the game state, the held direction, the layouts,
// the key tables and their alternatives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestLevel.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "flow/DefaultValue.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "ui/MenuManager.h"
#include "flow/Register.h"
#include "combat/Register.h"
#include "host/components/EngineComponents.h"
#include "host/components/Physics2D.h"
#include "host/ui/UiText.h"
#include "player/ControllerInput.h"
#include "player/DefaultValueKeyboard.h"
#include "player/Player.h"
#include "player/Register.h"

using namespace host;
using namespace testlevel;

namespace {

// Checks how ControllerInput turns touch calls and key edges into player, game state and clock
// changes. A test either calls the touch operations straight on `input` or feeds keys through
// frame(), then reads the result from the player, the game manager or GlobalValue. SetUp() lays
// just the ground; each test calls level() itself, after creating whatever the level must find at
// its start, such as a map type or tuning object. Tests that loop over cases share one world, so
// they destroy their objects and step a frame before building the next level.
class ControllerInputTest : public ::testing::Test {
 protected:
  // The project comes first because ground() looks its layer up by name. The component types are
  // registered before a test builds its player from JSON, which refers to them by type name.
  void SetUp() override {
    loadProject();
    registerEngineComponents();
    registerPlayerComponents();
    registerFlowComponents();
    registerEnemiesComponents();
    registerCameraComponents();
    registerCombatComponents();
    ground(world);
  }

  Player* spawnPlayer() {
    GameObject* o = world.fromJson(std::string(R"({"name": "Player", "tag": "Player", "layer": "Player",
        "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player", "allowRangeAttack": true})") + playerExtra + R"(],
        "children": [{"name": "Sprite", "components": [
          {"type": "SpriteRenderer", "size": [1, 1.5], "pivot": [0.5, 0]},
          {"type": "Animator", "controller": "anim/player.json"}]}]})");
    return o->getComponent<Player>();
  }
  // Spliced into the component array right after the Player entry, hence the leading comma. It is
  // read when the player is spawned, so set it before level().
  std::string playerExtra;  // more components for the player, ", {...}"

  // A level as the level scene builds it: the player, the game manager (started and playing) and
  // the input mapping with its two layouts.
  void level(bool withPlayer = true) {
    // With `withPlayer` false, `player` keeps its old value, which is null in a test's first
    // level.
    if (withPlayer) player = spawnPlayer();
    gm = world.create("GameManager")->addComponent<GameManager>();
    GameObject* controls = world.create("Controls");
    platform = world.create("PLATFORM");
    runner = world.create("RUNNER");
    platform->setParent(controls, false);
    runner->setParent(controls, false);
    input = controls->addComponent<ControllerInput>();
    // Both layouts are assigned before the first frame is stepped, so the mapping does not run a
    // frame without them.
    input->PLATFORM = platform;
    input->RUNNER = runner;
    world.step(1);
    gm->StartGame();
    world.step(5);
  }

  // Clears the previous frame's edges, feeds the new ones and runs one frame. A key stays held
  // until it is passed in `up`: frame({"Right"}) followed by frame() is two frames of running.
  // Downs are fed before ups, so a key in both lists is pressed and let go within the same frame.
  void frame(std::initializer_list<const char*> down = {}, std::initializer_list<const char*> up = {}) {
    keys().beginFrame();
    for (const char* k : down) keys().keyDown(k);
    for (const char* k : up) keys().keyUp(k);
    world.step(1);
  }
  Input& keys() { return world.input(); }

  // Must stay declared above `physics`, whose initializer calls addModule on it.
  test::FlowWorld world;
  PhysicsModule& physics = world.addModule<PhysicsModule>();
  // This and the pointers below are refilled by level() and own nothing. After a test destroys the
  // objects they dangle until the next level().
  Player* player = nullptr;
  GameManager* gm = nullptr;
  ControllerInput* input = nullptr;
  GameObject* platform = nullptr;
  GameObject* runner = nullptr;
};

TEST_F(ControllerInputTest, TheLevelMapsControllerTypePicksTheLayout) {
  struct Case {
    const char* map;  // the map's controllerType, or none without a LevelMapType
    bool platformShown, runnerShown;
  };
  for (Case c : {Case{nullptr, true, false}, Case{"PLATFORM", true, false}, Case{"RUNNER", false, true}}) {
    SCOPED_TRACE(c.map ? c.map : "no level map type");
    GameObject* map = nullptr;
    // The map has to exist before level(), since the layout is checked right after it.
    if (c.map) {
      map = world.create("Map");
      map->addComponent<LevelMapType>()->controllerType =
          std::string(c.map) == "RUNNER" ? LevelMapType::CONTROLLER::RUNNER : LevelMapType::CONTROLLER::PLATFORM;
    }
    level();
    EXPECT_EQ(platform->activeSelf(), c.platformShown);
    EXPECT_EQ(runner->activeSelf(), c.runnerShown);
    // `map` is null in the case without a level map type, hence the check in the loop.
    for (GameObject* o : {player->gameObject(), gm->gameObject(), input->gameObject(), map})
      if (o) world.engine().destroy(o);
    // Lets the destruction take effect, so the next case does not start beside the old player and
    // manager.
    world.step(1);
  }
}

TEST_F(ControllerInputTest, LeftWinsOnTheKeyboardAndRightWinsOnTouch) {
  level();
  frame({"Left", "Right"});
  EXPECT_EQ(player->input.x, -1) << "keyboard: left is read first";
  frame({}, {"Left", "Right"});
  EXPECT_EQ(player->input.x, 0);

  // Neither call is followed by a release, so both directions are held when the frame runs.
  input->MoveLeft();
  input->MoveRight();
  frame();
  EXPECT_EQ(player->input.x, 1) << "touch: the held right is re-applied after the left";
  EXPECT_TRUE(player->isFacingRight);
  // One call lets go of both sides. The check waits for a frame because a direction still held
  // would be written to the player again there.
  input->StopMove();
  frame();
  EXPECT_EQ(player->input.x, 0);
}

TEST_F(ControllerInputTest, AHeldTouchDirectionSurvivesAHurtAndAForcedStand) {
  level();
  input->MoveLeft();
  frame();
  const float start = player->transform().position().x;

  // Called on the player and not on `input`: it clears the player's own input while the mapping
  // still holds left, so the next frame sets -1 again.
  player->StopMove();  // what a hurt or a teleport does to the input
  frame();
  EXPECT_EQ(player->input.x, -1);

  player->ForceStanding(0.2f);
  world.stepSeconds(0.1f);
  EXPECT_EQ(player->velocity.x, 0) << "the stand holds while it lasts";
  // 0.1 s and 0.4 s make 0.5 s since the call, well past the 0.2 s stand.
  world.stepSeconds(0.4f);
  EXPECT_EQ(player->input.x, -1);
  EXPECT_LT(player->velocity.x, -1) << "running again once the stand is over";
  EXPECT_LT(player->transform().position().x, start - 0.5f);
}

TEST_F(ControllerInputTest, ADeathLetsGoOfTheHeldDirection) {
  level();
  GlobalValue::SavedCoins(1000);  // a continue can be paid: the death waits in Waiting
  input->MoveRight();
  frame();
  ASSERT_EQ(player->input.x, 1);

  gm->GameOver(false);
  ASSERT_EQ(gm->State, GameState::Waiting);
  EXPECT_FALSE(input->isMovingRight) << "the game manager's StopMove works outside Playing";
  input->MoveRight();  // presses while the offer is open do nothing...
  EXPECT_FALSE(input->isMovingRight);
  input->StopMove();  // ...and releases still let go

  gm->Continue();
  // Time for the continue to bring the state back to Playing. A direction still held would be
  // re-applied by then and show as 1.
  world.stepSeconds(2);
  ASSERT_EQ(gm->State, GameState::Playing);
  EXPECT_EQ(player->input.x, 0) << "the player does not run on its own after the continue";
}

TEST_F(ControllerInputTest, OutsidePlayingOnlyTheDartReleaseAndTheDashAct) {
  level();
  // Raises the flag first, so that finding it down after the release means something.
  input->RangeAttack(false);
  EXPECT_TRUE(player->isHoldNormalBullet);
  // Assigned directly, so just the state gate is tested and no death sequence runs.
  gm->State = GameState::Dead;
  input->NoHoldingNormalBullet();
  EXPECT_FALSE(player->isHoldNormalBullet) << "letting go of the dart works in every state";

  // No frame runs between here and the comparison, so gravity cannot change the speed and exact
  // equality holds.
  const float vy = player->velocity.y;
  input->Jump();
  input->MoveLeft();
  input->FallDown();
  input->RangeAttack(false);
  EXPECT_EQ(player->velocity.y, vy);
  EXPECT_FALSE(input->isMovingLeft);
  EXPECT_EQ(player->input.y, 0);
  EXPECT_FALSE(player->isHoldNormalBullet);
}

TEST_F(ControllerInputTest, DownWhileRunningClearsTheRunUntilADirectionComesAgain) {
  level();
  frame({"Right"});
  frame();
  ASSERT_EQ(player->input, (Vec2{1, 0}));
  // Down is read after the run keys: in its frame it replaces the run.
  keys().beginFrame();
  keys().keyDown("Down");
  keys().keyUp("Right");
  world.step(1);
  EXPECT_EQ(player->input, (Vec2{0, -1}));
  // Right was let go in the frame before, so releasing Down leaves no direction to return to.
  frame({}, {"Down"});
  EXPECT_EQ(player->input, (Vec2{0, 0}));

  // The touch path is checked without a frame: FallDown replaces the run at once.
  input->MoveRight();
  input->FallDown();
  EXPECT_EQ(player->input, (Vec2{0, -1}));
}

TEST_F(ControllerInputTest, LettingGoOfJumpCapsTheRiseOnEveryDevice) {
  for (const char* how : {"Space", "Up", "Pad A", "touch"}) {
    SCOPED_TRACE(how);
    level();
    const bool touch = std::string(how) == "touch";
    // A touch call acts between frames, while a key needs a frame to be read; the frame after it
    // keeps the button held in both cases.
    if (touch) input->Jump(); else frame({how});
    frame();
    // Without this the cap below would also pass for a jump that never rose above it.
    ASSERT_GT(player->velocity.y, player->minJumpVelocity) << "a full jump is rising";
    if (touch) input->JumpOff(); else frame({}, {how});
    EXPECT_LE(player->velocity.y, player->minJumpVelocity);
    for (GameObject* o : {player->gameObject(), gm->gameObject(), input->gameObject()}) world.engine().destroy(o);
    world.step(1);
  }
}

TEST_F(ControllerInputTest, AHeldDartKeepsThrowingAtTheRangedAttacksRate) {
  using Type = DefaultValue::NormalBulletType;
  struct Case {
    Type type;
    const char* how;  // a key, a pad button, or the touch button
    int throws;       // in one second of holding
  };
  const Case cases[] = {{Type::HoldShooting, "K", 4},
                        {Type::HoldShooting, "Pad X", 4},
                        {Type::HoldShooting, "touch", 4},
                        {Type::SinglePress, "K", 1}};
  playerExtra = R"(, {"type": "RangeAttack", "fireRate": 0.25, "standToFire": false})";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", " << c.how);
    const bool touch = std::string(c.how) == "touch";
    auto* tuning = world.create("DefaultValue")->addComponent<DefaultValue>();
    tuning->normalBulletType = c.type;
    // 100 darts are far more than a case throws, so the supply cannot end the throwing early.
    tuning->normalBulletLimited = 100;
    level();
    // Set after level(), so the tally starts at 100 whatever the level's start did to the count.
    GlobalValue::Bullets(100);
    // One throw every 0.25 s from the press: at 0, 0.27, 0.53 and 0.8 s at 60 frames a second.
    if (touch) input->RangeAttack(false); else frame({c.how});
    // The press frame counts as the first, so a key is held for 60 frames. Throws come 16 frames
    // apart, at 0, 16, 32 and 48; a fifth would fall at 64, after the release.
    for (int i = 1; i < 60; ++i) frame();
    EXPECT_TRUE(player->isHoldNormalBullet) << "held: the hold-to-fire flag is up";
    if (touch) input->NoHoldingNormalBullet(); else frame({}, {c.how});
    EXPECT_FALSE(player->isHoldNormalBullet);
    EXPECT_EQ(100 - GlobalValue::Bullets(), c.throws);
    // A hold that was not let go would add about four more throws in this second.
    world.stepSeconds(1);
    EXPECT_EQ(100 - GlobalValue::Bullets(), c.throws) << "let go, the throwing stops";
    for (GameObject* o : {player->gameObject(), gm->gameObject(), input->gameObject(), tuning->gameObject()})
      world.engine().destroy(o);
    world.step(1);
  }
}

TEST_F(ControllerInputTest, TheTuningObjectsKeysWinOverTheLevelsOwn) {
  // The level's own table on an object that carries something else too.
  GameObject* keyboard = world.create("Keyboard");
  auto* own = keyboard->addComponent<DefaultValueKeyboard>();
  own->keys.keyJump = "W";
  level();
  frame({"W"});
  EXPECT_GT(player->velocity.y, 1) << "without a tuning object the level's keys work";
  world.stepSeconds(1.5f);

  // A level started while the persistent tuning object runs.
  GameObject* tuning = world.create("DefaultValue");
  tuning->addComponent<DefaultValue>()->keys.keyJump = "Space";
  GameObject* second = world.create("Level keys");
  auto* other = second->addComponent<UiText>();
  second->addComponent<DefaultValueKeyboard>()->keys.keyJump = "W";
  world.step(1);
  EXPECT_FALSE(second->getComponent<DefaultValueKeyboard>()) << "the level's table gave way";
  EXPECT_FALSE(second->destroyQueued());
  EXPECT_EQ(second->getComponent<UiText>(), other) << "and took nothing else with it";
  world.engine().destroy(keyboard);  // the first level's table, as a new level scene would not have it
  world.stepSeconds(0.5f);
  ASSERT_TRUE(player->isGrounded());

  frame({"W"});
  frame({}, {"W"});
  EXPECT_LE(player->velocity.y, 0) << "the level's key no longer jumps";
  frame({"Space"});
  EXPECT_GT(player->velocity.y, 1) << "the tuning object's does";
}

TEST_F(ControllerInputTest, PauseActsOnlyWhilePlaying) {
  world.create("Menu")->addComponent<MenuManager>();
  level();
  gm->State = GameState::Waiting;  // the continue offer holds the clock at 0
  Time::setTimeScale(0);
  frame({"Escape"});
  EXPECT_EQ(Time::timeScale(), 0) << "the pause key does not resume the level behind the offer";
  // Released so that the next Escape is a fresh press.
  frame({}, {"Escape"});

  Time::setTimeScale(1);
  gm->State = GameState::Playing;
  frame({"Escape"});
  EXPECT_EQ(Time::timeScale(), 0);
  frame({}, {"Escape"});
  // The same toggle as Escape: the clock stands at 0 from the press above, so this press sets it
  // back to 1.
  frame({"Pad Start"});
  EXPECT_EQ(Time::timeScale(), 1) << "the gamepad's start button pauses too";
}

TEST_F(ControllerInputTest, WithoutAPlayerEveryOperationDoesNothing) {
  level(/*withPlayer=*/false);
  // Logged once, although level() has already run six frames.
  EXPECT_EQ(world.logCount("There are no Player character on scene"), 1);
  input->MoveLeft();
  input->MoveRight();
  input->FallDown();
  input->Jump();
  input->JumpOff();
  input->MeleeAttack();
  input->RangeAttack(false);
  input->RangeAttack(true);
  input->NoHoldingNormalBullet();
  input->Dogge();
  input->StopMove();
  // The keys take the other way in, through the frame, and must cope with the missing player as
  // the direct calls do.
  frame({"Escape", "Left", "Space"});
  EXPECT_FALSE(input->isMovingLeft || input->isMovingRight);
}

TEST_F(ControllerInputTest, ThePowerDartCountAndTheTutorialButtons) {
  level();
  GameObject* label = world.create("Amount");
  input->powerAmount = label->addComponent<UiText>();
  GameObject* jump = world.create("Jump button");
  input->btnJump = jump;
  GlobalValue::powerBullet(12);
  frame();
  EXPECT_EQ(input->powerAmount->text, "12");
  // An empty supply must read "0" and not leave the label blank or at its old count.
  GlobalValue::powerBullet(0);
  frame();
  EXPECT_EQ(input->powerAmount->text, "0");

  gm->State = GameState::Dead;  // tutorials work in every state
  // Takes effect at once, with no frame in between.
  input->TurnJump(false);
  EXPECT_FALSE(jump->activeSelf());
  input->TurnJump(true);
  EXPECT_TRUE(jump->activeSelf());
}

}  // namespace
