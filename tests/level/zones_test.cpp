// Teleports, dark rooms, hidden obstacles, the finish flag, tutorial signs, the activity range
// and the respawn guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/BlackScreenSprite.h"
#include "common/IListener.h"
#include "flow/GlobalValue.h"
#include "common/ICanTakeDamage.h"
#include "host/components/Physics2D.h"
#include "host/data/Resources.h"
#include "host/components/LevelMap.h"
#include "host/core/Engine.h"
#include "host/data/Resources.h"
#include "host/core/TypeInfo.h"
#include "level/DarkRoomTrigger.h"
#include "level/GameFinishFlag.h"
#include "level/InformationSign.h"
#include "level/ItemType.h"
#include "level/LevelWorld.h"
#include "level/RespawnObjGuard.h"
#include "level/SetActiveObjInRange.h"
#include "level/Teleport.h"
#include "level/TriggerObstacles.h"
#include "player/TouchControls.h"

using namespace host;
using leveltest::LevelWorld;

namespace {

// Hears the respawns and counts its own wake-ups.
struct RespawnEar : Component, IListener {
  // The enable count tells a real wake-up from a repeated call that changes nothing.
  int respawns = 0, enables = 0;
  void OnEnable() override { ++enables; }
  void IOnRespawn() override { ++respawns; }
  // The component has no settings, so level data needs to give just its type.
  template <class V>
  void fields(V&) {}
};

// Several tests need the component, and they may run in one process. The static flag keeps it from
// being registered twice.
void registerEar() {
  static bool done = false;
  if (!done) host::registerComponent<RespawnEar>();
  done = true;
}

std::string at(Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }

// A bare body on the player's layer, moved in and out of zones by hand.
GameObject* playerBody(LevelWorld& world, Vec2 p, const char* layer = "Player") {
  // There is no Player component on it, so zones that react to this body do so because of its
  // layer. Passing another layer turns it into a body of a different kind.
  return world.fromJson(std::string(R"({"name": "Body", "layer": ")") + layer + R"(", "position": )" + at(p) +
                        R"(, "components": [{"type": "BoxCollider2D", "size": [0.7, 1.4]}]})");
}

// ------------------------------------------------------------------------------ teleport

TEST(TeleportRule, PointAtPositionOneSendsToTwoAndAnyOtherToOne) {
  LevelWorld world;
  GameObject* pair = world.fromJson(R"({"name": "Teleport", "components": [{"type": "Teleport",
      "position1": {"object": "A"}, "position2": {"object": "B"}}],
      "children": [{"name": "A", "position": [2, 1]}, {"name": "B", "position": [30, 6]}]})");
  auto* t = pair->getComponent<Teleport>();
  struct Case {
    Vec2 from, to;
  } cases[] = {{{2, 1}, {30, 6}}, {{30, 6}, {2, 1}}, {{11, 1}, {2, 1}}, {{2.5f, 1}, {2, 1}}};
  for (const Case& c : cases) EXPECT_EQ(t->Destination(c.from), c.to) << c.from.x << ", " << c.from.y;
}

TEST(TeleportRule, PlayerSteppingOnAPadArrivesAtTheOtherOnce) {
  LevelWorld world;
  Player* player = world.spawnPlayer({-5, 0});
  world.fromJson(R"({"name": "Teleport", "components": [{"type": "Teleport", "teleportTimer": 0.3,
      "position1": {"object": "A"}, "position2": {"object": "B"}, "sound": ")" +
                 leveltest::blipPath() + R"("}],
      "children": [
        {"name": "A", "layer": "Trigger", "position": [0, 0.5], "components": [
          {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "TeleportPoint"}]},
        {"name": "B", "layer": "Trigger", "position": [20, 0.5], "components": [
          {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "TeleportPoint"}]}]})");
  auto* cover = world.create("BlackScreen")->addComponent<BlackScreenSprite>();
  world.step(2);
  const int sounds = world.audio->started;
  player->transform().setPosition({0, 0, 0});
  // The view goes black while the hero crosses and clears at the other pad.
  float darkest = 0;
  for (int i = 0; i < 120; ++i) {
    world.step(1);
    darkest = std::max(darkest, cover->current().a);
  }
  EXPECT_NEAR(player->transform().position().x, 20, 0.05f);
  EXPECT_EQ(world.audio->started - sounds, 1);  // two colliders, one teleport, none back
  EXPECT_GT(darkest, 0.9f);
  EXPECT_EQ(cover->current().a, 0);
}

TEST(TeleportRule, OtherObjectsGoOnceAndTheArrivalIsIgnored) {
  LevelWorld world;
  GameObject* pair = world.fromJson(R"({"name": "Teleport", "components": [{"type": "Teleport",
      "position1": {"object": "A"}, "position2": {"object": "B"}}],
      "children": [{"name": "A", "position": [0, 1]}, {"name": "B", "position": [10, 1]}]})");
  auto* t = pair->getComponent<Teleport>();
  GameObject* crate = world.create("Crate");
  // The object is moved within the call itself, so no step is needed between these checks.
  t->TeleportObj({0, 1}, crate);
  EXPECT_EQ(Vec2(crate->transform().position()), Vec2(10, 1));
  // Without this rule the object would be sent straight back on touching the far pad. One call is
  // swallowed for the arrival, and the next one works as usual.
  t->TeleportObj({10, 1}, crate);  // arriving on the far pad
  EXPECT_EQ(Vec2(crate->transform().position()), Vec2(10, 1));
  t->TeleportObj({10, 1}, crate);  // stepping on it again later
  EXPECT_EQ(Vec2(crate->transform().position()), Vec2(0, 1));
}

// ------------------------------------------------------------------------------ dark room

TEST(DarkRoom, CoverFadesOnEntryAndBackOnLeaving) {
  // Type 1 starts clear and is covered while the player is inside; type 0 starts covered and
  // clears. The third case repeats type 1 with a body on the IgnoreAll layer, which must count as
  // the player too.
  struct Case {
    int type;
    float start, inside;
    const char* layer;
  } cases[] = {{1, 0, 1, "Player"}, {0, 1, 0, "Player"}, {1, 0, 1, "IgnoreAll"}};
  for (const Case& c : cases) {
    LevelWorld world;
    auto* room = world
                     .fromJson(R"({"name": "Room", "layer": "Trigger", "position": [0, 2], "components": [
        {"type": "BoxCollider2D", "size": [6, 4], "isTrigger": true},
        {"type": "DarkRoomTrigger", "roomType": )" + std::to_string(c.type) + R"(, "overPlayer": true},
        {"type": "SpriteRenderer", "size": [6, 4]}]})")
                     ->getComponent<DarkRoomTrigger>();
    SpriteRenderer* picture = room->picture.get();
    ASSERT_TRUE(picture);
    // Read before the first step, so the start value has to be in place as soon as the room is
    // created and must not fade in.
    EXPECT_EQ(picture->color.a, c.start);
    // With overPlayer set, the cover is drawn on the Top layer, where it can hide the player.
    EXPECT_EQ(picture->sortingLayer, "Top");
    EXPECT_EQ(picture->sortingOrder, -10);
    // The room reaches from x = -3 to 3, so the body begins well outside and has to enter.
    GameObject* body = playerBody(world, {20, 1}, c.layer);
    world.step(2);
    body->transform().setPosition({0, 1, 0});
    world.stepSeconds(0.25f);
    // Half of the fade should give about 0.5. The wide limits allow for the steps that pass before
    // the contact is noticed.
    EXPECT_GT(picture->color.a, 0.2f);
    EXPECT_LT(picture->color.a, 0.8f);  // half-way through its half-second fade
    world.stepSeconds(0.35f);
    // After 0.6 s the half-second fade is over, and the exact comparison shows that it stops on
    // its end value without overshooting.
    EXPECT_EQ(picture->color.a, c.inside) << c.type;
    body->transform().setPosition({20, 1, 0});
    world.stepSeconds(0.6f);
    EXPECT_EQ(picture->color.a, c.start) << c.type;
  }
}

// Level 4's caves are each one room: the map's rectangle sizes the trigger and its class property
// the cover's picture, so the whole cave is dark and clears as one.
TEST(DarkRoom, LevelFoursCoversAreSizedToTheirCavesFromTheMap) {
  LevelWorld world;
  host::LevelMapBuilder::install();
  GameObject* map = Resources::loadTemplate("levels/world1/level4.tmj");
  ASSERT_TRUE(map);
  std::vector<Vec2> covers;
  for (GameObject* o : map->findChild("Objects")->children()) {
    if (!o->getComponent<DarkRoomTrigger>()) continue;
    Vec2 picture = o->getComponent<SpriteRenderer>()->size;
    EXPECT_EQ(picture, o->getComponent<BoxCollider2D>()->size()) << o->name();
    covers.push_back(picture);
  }
  EXPECT_EQ(covers, (std::vector<Vec2>{{16, 8}, {24, 12}}));
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
}

TEST(DarkRoom, OtherBodiesLeaveTheCoverAlone) {
  LevelWorld world;
  auto* room = world
                   .fromJson(R"({"name": "Room", "layer": "Trigger", "position": [0, 2], "components": [
      {"type": "BoxCollider2D", "size": [6, 4], "isTrigger": true}, {"type": "DarkRoomTrigger"},
      {"type": "SpriteRenderer"}]})")
                   ->getComponent<DarkRoomTrigger>();
  playerBody(world, {0, 1}, "Enemies");
  // Twice the length of a fade, so a cover that wrongly reacted would have changed completely by
  // now.
  world.stepSeconds(1);
  EXPECT_EQ(room->picture->color.a, 1);
}

// ------------------------------------------------------------------------- hidden obstacles

TEST(HiddenObstacles, TouchedTwiceTheyWakeOnce) {
  registerEar();
  // Both settings end in the same awake state. They differ in whether the target is hidden or
  // merely inert before the contact.
  for (bool disable : {true, false}) {
    LevelWorld world;
    GameObject* trigger = world.fromJson(R"({"name": "Trigger", "components": [{"type": "TriggerObstacles",
        "targets": [{"object": "Spikes"}], "disableTargetOnStart": )" + std::string(disable ? "true" : "false") + R"(}],
        "children": [{"name": "Spikes", "components": [{"type": "BoxCollider2D"}, {"type": "RespawnEar"}]}]})");
    auto* obstacles = trigger->getComponent<TriggerObstacles>();
    GameObject* target = trigger->findChild("Spikes");
    auto* ear = target->getComponent<RespawnEar>();
    EXPECT_EQ(target->activeSelf(), !disable);
    // The target's own components are switched off at the start in both cases, so hidden spikes do
    // not act before they are set off.
    EXPECT_FALSE(ear->enabled());
    EXPECT_TRUE(target->getComponent<BoxCollider2D>()->enabled());  // left on: seen and solid, inert

    obstacles->OnContactPlayer();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(ear->enabled());
    const int wakes = ear->enables;
    // Switches the target off by hand to show that the second contact is ignored. If it were not,
    // the target would come back and the wake count would rise.
    target->setActive(false);
    obstacles->OnContactPlayer();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(ear->enables, wakes);
  }
}

TEST(HiddenObstacles, PlayerZoneSetsThemOff) {
  // The test does not set disableTargetOnStart, so it also shows that targets are hidden by
  // default.
  LevelWorld world;
  GameObject* trigger = world.fromJson(R"({"name": "Trigger", "layer": "Trigger", "position": [0, 0.7],
      "components": [{"type": "BoxCollider2D", "isTrigger": true},
        {"type": "TriggerObstacles", "targets": [{"object": "Block"}]}],
      "children": [{"name": "Block", "position": [3, 0]}]})");
  GameObject* target = trigger->findChild("Block");
  EXPECT_FALSE(target->activeSelf());
  // The player appears inside the trigger at x = 0, while the block waits 3 units away and is
  // reached through the trigger alone.
  world.spawnPlayer({0, 0});
  world.step(2);
  EXPECT_TRUE(target->activeSelf());
}

// ------------------------------------------------------------------------------ finish flag

TEST(FinishFlag, FinishesTheLevelOnceAndWaves) {
  LevelWorld world;
  world.spawnPlayer({-10, 0});
  GameObject* flag = world.fromJson(R"({"name": "Flag", "layer": "Trigger", "components": [
      {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
      {"type": "GameFinishFlag", "sound": ")" + leveltest::blipPath() + R"("},
      {"type": "Animator", "controller": "anim/items/finish_flag.json"}]})");
  world.step(2);
  const int sounds = world.audio->started;
  // At -10 the player was outside the one unit wide flag zone, so the sound counted before this
  // move cannot include the finish.
  world.gm->Player->transform().setPosition({0, 0, 0});
  world.step(3);
  EXPECT_EQ(world.gm->State, GameState::Finish);
  EXPECT_EQ(world.logCount("GameFinish"), 1);
  EXPECT_EQ(world.audio->started - sounds, 1);
  EXPECT_TRUE(flag->getComponent<AnimatorComponent>()->getBool("finish"));
  // The flag component removes itself after finishing, while its object and Animator stay so that
  // the flag can go on waving.
  EXPECT_FALSE(flag->getComponent<GameFinishFlag>());

  // Walking off and back on changes nothing.
  world.gm->Player->transform().setPosition({-10, 0, 0});
  world.step(3);
  world.gm->Player->transform().setPosition({0, 0, 0});
  world.step(3);
  EXPECT_EQ(world.logCount("GameFinish"), 1);
}

TEST(FinishFlag, LevelAlreadyFinishedMakesItDoNothing) {
  LevelWorld world;
  world.spawnPlayer({0, 0});
  // The state is set before the flag exists, and the player already stands where it will appear,
  // so the contact happens with the level over.
  world.gm->State = GameState::Finish;
  GameObject* flag = world.fromJson(R"({"name": "Flag", "layer": "Trigger", "components": [
      {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
      {"type": "GameFinishFlag"}]})");
  world.step(3);
  EXPECT_EQ(world.logCount("GameFinish"), 0);
  // The component is still there, because it removes itself just when it finishes the level.
  EXPECT_TRUE(flag->getComponent<GameFinishFlag>());
}

// ------------------------------------------------------------------------------ tutorial sign

class SignTest : public ::testing::Test {
 protected:
  // The extra text is pasted straight after the last field, so it must begin with a comma. The
  // name matters too, because the sign in the jump test is recognised by it.
  InformationSign* sign(const std::string& name = "Sign", const std::string& extra = "") {
    return world
        .fromJson(R"({"name": ")" + name + R"(", "position": [0, 1], "components": [{"type": "InformationSign",
            "radius": 1.5, "spriteRenderer": {"object": "Picture", "component": "SpriteRenderer"},
            "inforContainer": {"object": "Info"}, "mobileTut": {"object": "Info/Touch"},
            "windowsTut": {"object": "Info/Keys"}, "gamepadTut": {"object": "Info/Pad"})" +
                  extra + R"(}],
            "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
              {"name": "Info", "children": [{"name": "Touch"}, {"name": "Keys"}, {"name": "Pad"}]}]})")
        ->getComponent<InformationSign>();
  }
  // Both must be on: activeSelf tells nothing about the parent, so a hint can be switched on
  // inside a hidden container.
  bool shown(InformationSign* s, const char* hint) {
    return s->inforContainer->activeSelf() && s->gameObject()->findChild(std::string("Info/") + hint)->activeSelf();
  }
  LevelWorld world;
};

TEST_F(SignTest, HintShowsOnArrivalInTheControlsInUseAndHidesOnLeaving) {
  InformationSign* s = sign();
  // The sign's radius is 1.5, so a body at x = 10 is out of reach and one at 0.5 is within it.
  GameObject* body = playerBody(world, {10, 1});
  world.stepSeconds(1.2f);
  EXPECT_FALSE(s->inforContainer->activeSelf());
  EXPECT_EQ(s->spriteRenderer->color.a, 0);

  body->transform().setPosition({0.5f, 1, 0});
  world.stepSeconds(0.4f);
  EXPECT_TRUE(shown(s, "Keys")) << "a player at the keyboard reads the keyboard hint";
  EXPECT_FALSE(s->gameObject()->findChild("Info/Touch")->activeSelf());
  EXPECT_EQ(s->spriteRenderer->color.a, 1);

  // The pad is used while the body stays in place, so the hint has to follow the change of
  // controls without a new arrival.
  world.frameWithKeys({"Pad A"});
  EXPECT_TRUE(shown(s, "Pad"));
  EXPECT_FALSE(s->gameObject()->findChild("Info/Keys")->activeSelf());

  body->transform().setPosition({10, 1, 0});
  world.stepSeconds(0.4f);
  EXPECT_FALSE(s->inforContainer->activeSelf());
  EXPECT_EQ(s->spriteRenderer->color.a, 0);
}

TEST_F(SignTest, ShownTouchControlsShowTheTouchHint) {
  GameObject* controls = world.fromJson(R"({"name": "Controls", "components": [{"type": "TouchControls",
      "alwaysShown": true}]})");
  // The touch controls are brought up and confirmed before the sign is created. Otherwise a
  // failure below could come from the controls instead of the sign.
  world.step(2);
  ASSERT_TRUE(controls->getComponent<TouchControls>()->shown());
  InformationSign* s = sign();
  playerBody(world, {0.5f, 1});
  world.stepSeconds(1.3f);
  EXPECT_TRUE(shown(s, "Touch"));
  EXPECT_FALSE(s->gameObject()->findChild("Info/Keys")->activeSelf());
}

TEST_F(SignTest, JumpSignLogsItsEventOnce) {
  sign("JUMP_OTHER_SIDE");
  GameObject* body = playerBody(world, {0.5f, 1});
  world.stepSeconds(1.3f);
  body->transform().setPosition({10, 1, 0});
  world.stepSeconds(0.3f);
  // A second arrival at the same sign, which shows the hint again but must not send the event a
  // second time.
  body->transform().setPosition({0.5f, 1, 0});
  world.stepSeconds(0.3f);
  ASSERT_EQ(world.analytics().count("jump_other_side"), 1);
  const AnalyticsEvent* e = world.analytics().last("jump_other_side");
  ASSERT_TRUE(e);
  ASSERT_EQ(e->params.size(), 3u);
  // The parameters are checked by position, so their order is part of what this test fixes.
  EXPECT_EQ(e->params[0].name, "version");
  EXPECT_EQ(e->params[1].name, "region");
  EXPECT_EQ(e->params[2].name, "local_time");
  EXPECT_EQ(world.logCount("jump_other_side"), 1);
}

TEST_F(SignTest, AssistPickUpIsReplacedWithinTheDelayOfBeingTaken) {
  GameObject* templ = world.templateFrom(R"({"name": "Darts", "layer": "Items", "components": [
      {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}, {"type": "ItemType", "itemType": 1}]})");
  InformationSign* s = sign("Sign", R"(, "spawnItem": true)");
  // Set before the first step, so the sign has its template when it comes to throw the item.
  s->item = templ;
  playerBody(world, {0.5f, 1});
  world.stepSeconds(1.3f);
  Ref<ItemType> first = s->currentItemAvailable;
  ASSERT_TRUE(first.get());
  EXPECT_EQ(first->forceSpawn, Vec2(0, 5));
  // A thrown item refuses to be collected while it rises, so collecting it sooner would do nothing
  // and no replacement would follow.
  world.stepSeconds(0.8f);  // landed and collectable
  first->Collect();
  // The Ref to the first item clears when it is destroyed, and the sign must have thrown the next
  // one within these 2.05 s.
  world.stepSeconds(2.05f);
  EXPECT_FALSE(first.get());
  ASSERT_TRUE(s->currentItemAvailable.get());
  std::vector<ItemType*> items;
  world.engine().findObjectsOfType(items);
  // The new item replaces the old one; leftovers or a second throw would raise the count.
  EXPECT_EQ(items.size(), 1u);  // one at a time
}

// ------------------------------------------------------------------ activity range, guard

TEST(ActivityRange, FarObjectsSleepAndOneThatMissedARespawnHearsItOnWaking) {
  registerEar();
  LevelWorld world;
  Player* player = world.spawnPlayer({0, 0});
  // With a limit of 10 and the player at 0, the child at 5 stays awake and the one at 30 goes to
  // sleep.
  GameObject* range = world.fromJson(R"({"name": "Range", "components": [{"type": "SetActiveObjInRange",
      "distanceActiveContainer": 10}], "children": [
        {"name": "Near", "position": [5, 0], "components": [{"type": "RespawnEar"}]},
        {"name": "Far", "position": [30, 0], "components": [{"type": "RespawnEar"}]}]})");
  GameObject* nearObj = range->findChild("Near");
  GameObject* farObj = range->findChild("Far");
  world.step(1);
  world.gm->Broadcast(&IListener::IPlay);
  world.step(1);
  EXPECT_TRUE(nearObj->activeSelf());
  EXPECT_FALSE(farObj->activeSelf());

  // The broadcast does not reach the sleeping object, so its count stays at 0 and the missed
  // respawn has to be made up later.
  world.gm->Broadcast(&IListener::IOnRespawn);
  EXPECT_EQ(nearObj->getComponent<RespawnEar>()->respawns, 1);
  EXPECT_EQ(farObj->getComponent<RespawnEar>()->respawns, 0);

  // From x = 28 the far child is 2 away and the near one 23, so the two swap roles. The wait gives
  // the range time for its next check.
  player->transform().setPosition({28, 0, 0});
  world.stepSeconds(0.35f);
  EXPECT_TRUE(farObj->activeSelf());
  EXPECT_FALSE(nearObj->activeSelf());
  EXPECT_EQ(farObj->getComponent<RespawnEar>()->respawns, 1);
  // Only once: going away and coming back again brings no second respawn.
  player->transform().setPosition({0, 0, 0});
  world.stepSeconds(0.35f);
  player->transform().setPosition({28, 0, 0});
  world.stepSeconds(0.35f);
  // The missed respawn was used up on the first waking. The near child heard the broadcast itself,
  // so its own sleep and waking must not add a second one.
  EXPECT_EQ(farObj->getComponent<RespawnEar>()->respawns, 1);
  EXPECT_EQ(nearObj->getComponent<RespawnEar>()->respawns, 1);

  world.gm->Broadcast(&IListener::IGameOver);
  // Back at 0 the far child is 30 away and would normally be put to sleep. It stays awake over
  // twice the usual wait, which shows that the checks have stopped.
  player->transform().setPosition({0, 0, 0});
  world.stepSeconds(0.7f);
  EXPECT_TRUE(farObj->activeSelf());  // no more checks after the game over
}

// Every level map's enemies sleep far from the hero without a range placed by hand: the enemies
// (and only they) beyond the distance go off and wake as the hero comes near; those a placed range
// manages are left to it; a distance of 0 leaves everything awake.
TEST(ActivityRange, ALevelsFarEnemiesSleepWithoutARangePlacedByHand) {
  for (float distance : {15.0f, 0.0f}) {
    LevelWorld world;
    Player* player = world.spawnPlayer({0, 0});
    GameObject* map = world.fromJson(R"({"name": "Map", "children": [
        {"name": "Near", "tag": "Enemy", "position": [5, 0]},
        {"name": "Far", "tag": "Enemy", "position": [40, 0], "children": [{"name": "Part", "tag": "Enemy"}]},
        {"name": "Coin", "position": [40, 0]},
        {"name": "Placed", "components": [{"type": "SetActiveObjInRange", "distanceActiveContainer": 100}],
         "children": [{"name": "Kept", "tag": "Enemy", "position": [60, 0]}]}]})");
    SetActiveObjInRange::SleepFarEnemies(map, distance);
    world.step(1);
    world.gm->Broadcast(&IListener::IPlay);
    world.step(1);
    const bool sleeps = distance > 0;
    EXPECT_EQ(map->findChild("Far")->activeSelf(), !sleeps) << distance;
    EXPECT_TRUE(map->findChild("Near")->activeSelf());
    EXPECT_TRUE(map->findChild("Coin")->activeSelf()) << "not an enemy";
    EXPECT_TRUE(map->findChild("Placed")->findChild("Kept")->activeSelf()) << "its own range keeps it on";
    std::vector<SetActiveObjInRange*> ranges;
    world.engine().findObjectsOfType(ranges);
    EXPECT_EQ(ranges.size(), sleeps ? 2u : 1u);
    if (!sleeps) continue;
    player->transform().setPosition({30, 0, 0});
    world.stepSeconds(0.35f);
    EXPECT_TRUE(map->findChild("Far")->activeSelf()) << "woken as the hero comes near";
    EXPECT_FALSE(map->findChild("Near")->activeSelf());
  }
}

TEST(RespawnGuard, ObjectIsPutBackOnRespawnEvenWhenSwitchedOff) {
  for (bool switchedOff : {false, true}) {
    LevelWorld world;
    GameObject* crate = world.fromJson(R"({"name": "Crate", "position": [4, 1], "components": [
        {"type": "BoxCollider2D"}, {"type": "RespawnObjGuard"}]})");
    world.step(1);
    RespawnObjGuard* guard = crate->getComponent<RespawnObjGuard>();
    // The guard disappears with the crate, so the backup is held through a Ref of its own. It has
    // to stay switched off until it is needed, or two crates would be in play.
    Ref<GameObject> backup = guard->backup();
    ASSERT_TRUE(backup.get());
    EXPECT_FALSE(backup->activeSelf());
    crate->transform().setPosition({9, 3, 0});  // pushed about in play
    // An inactive object must still be restored, although it cannot be counted on to act for
    // itself while it is off.
    if (switchedOff) crate->setActive(false);
    Ref<GameObject> old = crate;
    world.gm->Broadcast(&IListener::IOnRespawn);
    world.step(1);
    // The crate is not moved back but destroyed, and its backup takes over at the starting place
    // (4, 1) instead of (9, 3). Pointers to the old crate are invalid from here on.
    EXPECT_FALSE(old.get()) << switchedOff;
    ASSERT_TRUE(backup.get());
    EXPECT_TRUE(backup->activeSelf()) << switchedOff;
    EXPECT_EQ(Vec2(backup->transform().position()), Vec2(4, 1));
    // The restored copy guards itself in turn.
    EXPECT_TRUE(backup->getComponent<RespawnObjGuard>()->backup());
  }
}


// A guarded object works as its prefab makes it: the shipped crate is solid and breaks when
// struck, the shipped coin is taken when the player walks into it. Its backup stays out of play.
TEST(RespawnGuard, GuardedCrateAndCoinKeepTheirCollidersAndBehaviour) {
  LevelWorld world;
  Resources::setRoots({LevelWorld::assetsDir()});
  Player* player = world.spawnPlayer({-10, 0});
  GameObject* crateTemplate = Resources::loadTemplate("prefabs/items/Crate");
  GameObject* coinTemplate = Resources::loadTemplate("prefabs/items/Coin");
  ASSERT_TRUE(crateTemplate && coinTemplate);
  GameObject* crate = world.engine().instantiate(*crateTemplate, Vec3(4, 0.5f, 0), Quat{});
  GameObject* coin = world.engine().instantiate(*coinTemplate, Vec3(-6, 0.5f, 0), Quat{});
  for (GameObject* o : {crate, coin}) o->addComponent<RespawnObjGuard>();
  world.step(2);
  world.gm->Broadcast(&IListener::IPlay);
  world.step(40);  // past the ground grid's settling time

  bool solid = false;
  for (Collider2D* c : Physics2D::OverlapPointAll({4, 0.5f}, LayerMask::GetMask({"Ground", "Platform"})))
    solid |= c->gameObject() == crate || c->gameObject()->parent() == crate;
  EXPECT_TRUE(solid) << "the guarded crate is solid";
  Ref<GameObject> crateRef = crate;
  crate->getComponent<ICanTakeDamage>()->TakeDamage(30, {0, 0}, player->gameObject(), {0, 0, 0});
  world.step(1);
  EXPECT_FALSE(crateRef.get()) << "struck, it breaks";

  const int coins = GlobalValue::SavedCoins();
  player->transform().setPosition({-6, 0, 0});
  world.step(5);
  EXPECT_EQ(GlobalValue::SavedCoins(), coins + 1) << "the guarded coin is taken";
}

}  // namespace
