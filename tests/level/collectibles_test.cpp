// Pick-ups, scrolls, power-ups, the breakable box and the drop table.
#include "ui/FloatingText.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ICanTakeDamage.h"
#include "common/IListener.h"
#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "host/core/Random.h"
#include "level/BrokenTreasure.h"
#include "level/EnemySpawnItem.h"
#include "level/GodItemProp.h"
#include "level/ItemType.h"
#include "level/KeyItem.h"
#include "level/LevelWorld.h"
#include "level/Magnet.h"
#include "level/MagnetItem.h"
#include "level/ScrollItem.h"
#include "level/SpawnItem.h"
#include "level/SpeedItem.h"
#include "level/Star.h"
#include "host/data/Resources.h"
#include "ui/Menu_GUI.h"

using namespace host;
using leveltest::LevelWorld;

namespace {

// Healing 20 is less than the 50 damage dealt in the first test, so the whole gain shows there and
// nothing is cut off at full health.
const char* kHeart = R"({"name": "Heart", "layer": "Trigger", "components": [
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
    {"type": "ItemType", "itemType": 2, "amount": 20}]})";

// Clones the template with no rotation and calls Init in the same frame, before the world is
// stepped, so the copy spends its first frame as a thrown item. A push of (0, 0) leaves the launch
// set in the template.
ItemType* throwCopy(LevelWorld& world, GameObject* templ, Vec2 at, Vec2 push) {
  GameObject* copy = world.engine().instantiate(*templ, Vec3(at), Quat{});
  auto* item = copy->getComponent<ItemType>();
  item->Init(true, push);
  return item;
}

// ------------------------------------------------------------------------------ ItemType

TEST(ItemTypeThrow, HeartIsOutOfReachWhileRisingAndTakenOnTheFirstFrameItFalls) {
  LevelWorld world;
  // The player stands 20 units away, so he cannot touch the heart and the test's own Collect calls
  // decide when it is taken.
  Player* player = world.spawnPlayer({-20, 0});
  world.step(1);
  player->TakeDamage(50, {0, 0}, nullptr, {0, 0, 0});
  // Health is read back after the hit instead of assumed, so the final check measures just the
  // heal.
  const int hurt = player->Health();
  GameObject* templ = world.templateFrom(kHeart);
  ItemType* heart = throwCopy(world, templ, {0, 1}, {0, 5});
  // The Ref turns null once the object is destroyed. The raw heart pointer would dangle by then,
  // so the last check goes through this one.
  Ref<GameObject> object = heart->gameObject();

  float elapsed = 0, vyBefore = 0;
  bool taken = false;
  // Collect is tried on every frame, and calls made too early must have no effect. The limit of
  // 120 frames, two seconds, ends the loop if the heart never becomes collectable.
  for (int frame = 0; frame < 120 && !taken; ++frame) {
    world.step(1);
    elapsed += 1.0f / 60;
    // The speed is read before Collect so that it belongs to the frame being judged. The body
    // pointer may be null, which counts as a speed of zero.
    const float vy = heart->rig ? heart->rig->velocity().y : 0;
    heart->Collect();
    if (heart->isCollected) {
      taken = true;
      // Together these three checks pin the moment down. At least 0.1 s has passed, this frame no
      // longer rises, and the previous one still did. For example, speeds of 0.1 and then -0.06
      // pass, while -0.06 and then -0.2 would mean the heart was taken a frame late.
      EXPECT_GE(elapsed, 0.1f);
      EXPECT_LE(vy, 0.0f) << "taken while still rising";
      EXPECT_GT(vyBefore, 0.0f) << "not taken on the first falling frame";
    }
    vyBefore = vy;
  }
  ASSERT_TRUE(taken);
  EXPECT_EQ(player->Health(), hurt + 20);
  // Collect marks the heart as taken at once, but the object's removal is checked after one more
  // step.
  world.step(1);
  EXPECT_FALSE(object.get());
}

TEST(ItemTypeThrow, UntakenHeartVanishesSixSecondsAfterItBecameCollectable) {
  LevelWorld world;
  ItemType* heart = throwCopy(world, world.templateFrom(kHeart), {0, 1}, {0, 5});
  Ref<GameObject> object = heart->gameObject();
  float collectableSince = -1, elapsed = 0;
  // The 20 second cap keeps a heart that never vanishes from hanging the test. The time check
  // below then fails instead.
  while (object.get() && elapsed < 20) {
    world.step(1);
    elapsed += 1.0f / 60;
    // The step may have destroyed the heart, so the Ref is tested before the raw pointer is used.
    // The first frame that allows collecting starts the clock, and the negative start value means
    // it has not been seen yet.
    if (collectableSince < 0 && object.get() && heart->allowCollect) collectableSince = elapsed;
  }
  ASSERT_GT(collectableSince, 0);
  // The tolerance of 0.05 s is three frames at 60 per second, which absorbs the rounding to whole
  // frames at both ends.
  EXPECT_NEAR(elapsed - collectableSince, 6.0f, 0.05f);
}

// A push of exactly (0, 0) means that none was given, so the default launch of (-5, 5) stays. The
// cases (0, 3) and (-1, 0) show that one zero component is not enough for that: they replace the
// launch as they are, zero included.
TEST(ItemTypeInit, ZeroPushKeepsTheTemplatesLaunchAndAnyOtherReplacesIt) {
  struct Case {
    Vec2 push, expected;
  } cases[] = {{{0, 0}, {-5, 5}}, {{2, 7}, {2, 7}}, {{0, 3}, {0, 3}}, {{-1, 0}, {-1, 0}}};
  for (const Case& c : cases) {
    // The item is a plain local with no game object, so Init must work here without an owner or a
    // body.
    ItemType item;
    item.Init(true, c.push);
    EXPECT_TRUE(item.gravity);
    EXPECT_EQ(item.forceSpawn, c.expected) << c.push.x << ", " << c.push.y;
  }
}

TEST(ItemTypeCollect, EachKindGivesItsAmountOnceAndHeartsStopAtFullHealth) {
  LevelWorld world;
  Player* player = world.spawnPlayer({-20, 0});
  // Known balances make the sums exact: 10 coins plus 5 give 15, and 1 dart plus 2 give 3. Had the
  // second Collect on the coin counted, the coins would be 20.
  GlobalValue::SavedCoins(10);
  GlobalValue::Bullets(1);
  // Builds an item at the origin, 20 units from the player, so touch cannot take it before the
  // explicit Collect calls.
  auto item = [&](int type, int amount) {
    return world
        .fromJson(R"({"name": "Item", "layer": "Trigger", "components": [{"type": "CircleCollider2D", "isTrigger": true},
                      {"type": "ItemType", "itemType": )" + std::to_string(type) + R"(, "amount": )" +
                  std::to_string(amount) + "}]}")
        ->getComponent<ItemType>();
  };
  ItemType* coin = item(0, 5);
  ItemType* darts = item(1, 2);
  ItemType* heart = item(2, 30);
  world.step(1);
  coin->Collect();
  coin->Collect();
  darts->Collect();
  heart->Collect();  // at full health: consumed, health stays at the maximum
  EXPECT_EQ(GlobalValue::SavedCoins(), 15);
  EXPECT_EQ(GlobalValue::Bullets(), 3);
  EXPECT_EQ(player->Health(), 100);
  EXPECT_TRUE(heart->isCollected);
  world.step(1);
  // No item of any kind may be left. That includes the heart, which is used up although it healed
  // nothing.
  EXPECT_FALSE(world.engine().findObjectOfType<ItemType>());
}

// ------------------------------------------------------------------------------ ScrollItem

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level number is part of the saved key: level 4 with scroll 2 gives AteScroll42, and
    // scroll 1 gives AteScroll41.
    GlobalValue::levelPlaying = 4;
    gui = world.create("GUI")->addComponent<Menu_GUI>();
  }
  // Saving a scroll's mark and raising the scroll count both depend on a DefaultValue object being
  // in the scene. Tests that expect either must call this before the scroll is collected.
  void withTuning() { world.create("DefaultValue")->addComponent<DefaultValue>(); }
  ScrollItem* scroll(int id) {
    auto* s = world
                  .fromJson(R"({"name": "Scroll", "layer": "Trigger", "components": [{"type": "CircleCollider2D",
                    "isTrigger": true}, {"type": "ScrollItem", "ID": )" +
                            std::to_string(id) + "}]}")
                  ->getComponent<ScrollItem>();
    // The clip lets a test tell from the count of started sounds whether the pick-up was heard.
    s->sound = LevelWorld::blip();
    return s;
  }
  // Takes the Ref before stepping, because the scroll may be destroyed during that frame. The call
  // moves the world on by one frame, and after it returns true the pointer passed in must not be
  // used again.
  bool gone(ScrollItem* s) {
    Ref<GameObject> o = s->gameObject();
    world.step(1);
    return !o.get();
  }
  LevelWorld world;
  Menu_GUI* gui = nullptr;
};

TEST_F(ScrollTest, FirstFindPaysAndMarksAndASecondPlayFindsItGone) {
  withTuning();
  GlobalValue::SavedCoins(0);
  GlobalValue::SaveLives(0);
  ScrollItem* first = scroll(2);
  // IPlay stands for the start of the level. No mark is saved yet, so the scroll survives it and
  // can still be collected.
  first->IPlay();
  first->Collect();
  EXPECT_EQ(GlobalValue::SavedCoins(), 100);
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
  EXPECT_EQ(GlobalValue::Scroll(), 1);
  EXPECT_EQ(world.prefs().getInt("AteScroll42", 0), 1);
  EXPECT_TRUE(gui->isScroll2Colltected);
  EXPECT_TRUE(gone(first));

  // The next play of the same level.
  gui->isScroll2Colltected = false;
  ScrollItem* again = scroll(2);
  // Collect is not called this time. IPlay alone finds the saved mark, reports the scroll to the
  // GUI and removes it, so the coins stay at 100 and the count at 1.
  again->IPlay();
  EXPECT_TRUE(gui->isScroll2Colltected);
  EXPECT_TRUE(gone(again));
  EXPECT_EQ(GlobalValue::SavedCoins(), 100);
  EXPECT_EQ(GlobalValue::Scroll(), 1);
}

// Without a DefaultValue object the reward of 100 coins is still paid, but nothing is saved. The
// second play therefore finds the scroll again and the total reaches 200.
TEST_F(ScrollTest, WithoutTuningObjectItPaysEveryPlayButKeepsNoMark) {
  GlobalValue::SavedCoins(0);
  for (int play = 0; play < 2; ++play) {
    ScrollItem* s = scroll(1);
    s->IPlay();
    s->Collect();
    EXPECT_TRUE(gone(s));
  }
  EXPECT_EQ(GlobalValue::SavedCoins(), 200);
  EXPECT_EQ(GlobalValue::Scroll(), 0);
  EXPECT_FALSE(world.prefs().hasKey("AteScroll41"));
}

TEST_F(ScrollTest, ScrollAppearingAfterLevelStartThatWasTakenBeforeGivesNothing) {
  withTuning();
  // Writes the mark directly, as if scroll 3 had been found in an earlier play. This does not
  // raise the scroll count, which is why the count is still expected to be 0 below.
  GlobalValue::SetScrollLevelAte(3);
  GlobalValue::SavedCoins(0);
  GlobalValue::SaveLives(0);
  ScrollItem* late = scroll(3);  // no IPlay: it came out of a box
  const int soundsBefore = world.audio->started;
  // Without IPlay, Collect has to look at the mark itself. It then skips the coins, the life and
  // the sound, but still sets the GUI flag and removes the scroll.
  late->Collect();
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  EXPECT_EQ(GlobalValue::SaveLives(), 0);
  EXPECT_EQ(GlobalValue::Scroll(), 0);
  EXPECT_EQ(world.audio->started, soundsBefore);
  EXPECT_TRUE(gui->isScroll3Collected);
  EXPECT_TRUE(gone(late));
}

// ------------------------------------------------------------------------ power-ups by touch

// Each power-up, met by a player whose solid box and zone both enter in the same step, is taken
// once: one sound.
TEST(PowerUps, TwoPlayerCollidersEnteringInOneStepTakeItOnce) {
  const char* kinds[] = {"KeyItem", "MagnetItem", "SpeedItem", "GodItemProp"};
  for (const char* kind : kinds) {
    // A new world for each kind starts with a fresh game manager and player, so a key or a speed
    // boost from one round cannot affect the next.
    LevelWorld world;
    Player* player = world.spawnPlayer({0, 0});
    world.step(2);
    // The item is created right on top of a player who is already in place, which is what brings
    // both of his colliders into it during the same step.
    GameObject* item = world.fromJson(std::string(R"({"name": "PowerUp", "layer": "Trigger", "position": [0, 0.7],
        "components": [{"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}, {"type": ")") +
                                      kind + R"(", "sound": ")" + leveltest::blipPath() + R"("}]})");
    Ref<GameObject> ref = item;
    const int before = world.audio->started;
    world.step(2);
    // The sound count stands in for the number of takes, so a second take through the other
    // collider would show up as 2.
    EXPECT_EQ(world.audio->started - before, 1) << kind;
    EXPECT_FALSE(ref.get()) << kind;
    if (std::string(kind) == "KeyItem") {
      EXPECT_TRUE(world.gm->isHasKey());
    }
    if (std::string(kind) == "SpeedItem") {
      EXPECT_FLOAT_EQ(player->mulSpeedc, 1.5f);
    }
  }
}

TEST(PowerUps, GodStarNotUsedAtOnceAddsThreeChargesAndNoGodMode) {
  LevelWorld world;
  Player* player = world.spawnPlayer({0, 0});
  // Starting from 1 instead of 0 shows that the charges are added to the store: 1 + 3 = 4. Setting
  // the store to 3 would fail.
  GlobalValue::storeGod(1);
  world.fromJson(R"({"name": "God", "layer": "Trigger", "position": [0, 0.7], "components": [
      {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
      {"type": "GodItemProp", "useImmediately": false}]})");
  world.step(2);
  EXPECT_EQ(GlobalValue::storeGod(), 4);
  EXPECT_FALSE(player->GodMode);
}

TEST(PowerUps, ItemsIgnoreBodiesThatAreNotThePlayer) {
  LevelWorld world;
  GameObject* key = world.fromJson(R"({"name": "Key", "layer": "Trigger", "components": [
      {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}, {"type": "KeyItem"}]})");
  // Neither the key nor the enemy is given a position, so their colliders overlap from the first
  // step.
  world.fromJson(R"({"name": "Enemy", "layer": "Enemies", "components": [{"type": "BoxCollider2D"}]})");
  // The player's own magnet field reaches far beyond the player: it is not the player.
  Player* player = world.spawnPlayer({6, 0});
  // Centred on the player at x = 6, the radius of 7 reaches to x = -1 and so covers the key at 0,
  // while the player's own body stays well away from it.
  GameObject* field = world.fromJson(R"({"name": "MagnetField", "layer": "Trigger", "components": [
      {"type": "CircleCollider2D", "radius": 7, "isTrigger": true}]})");
  field->setParent(player->gameObject(), false);
  world.step(2);
  EXPECT_FALSE(key->getComponent<KeyItem>()->isTaken);
  EXPECT_FALSE(world.gm->isHasKey());
}

// ------------------------------------------------------------------------------ the magnet

class MagnetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The player and the magnet share the origin, so coins drawn to the player move towards the
    // middle of the magnet's trigger.
    player = world.spawnPlayer({0, 0});
    magnet = world
                 .fromJson(R"({"name": "Magnet", "layer": "Trigger", "components": [
                    {"type": "CircleCollider2D", "radius": 6, "isTrigger": true}, {"type": "Magnet"}]})")
                 ->getComponent<Magnet>();
  }
  GameObject* coin(Vec2 at) {
    // Only the tag matters to the magnet; without the pick-up the player does not take it away.
    std::string json = R"({"name": "Coin", "tag": "Coin", "layer": "Trigger", "position": [)" + std::to_string(at.x) +
                       ", " + std::to_string(at.y) + R"(], "components": [{"type": "CircleCollider2D",
        "radius": 0.25, "isTrigger": true}]})";
    return world.fromJson(json);
  }
  LevelWorld world;
  Player* player = nullptr;
  Magnet* magnet = nullptr;
};

TEST_F(MagnetTest, EachCoinGetsOneMoverThatGrowsStrongerAndIsGoneWhenTheMagnetEnds) {
  // This coin is 5 units from the magnet, well within its radius of 6. The centre of the other is
  // about 6.1 away, but its own radius of 0.25 brings its edge to about 5.85, so it just overlaps.
  GameObject* near = coin({4, 3});
  GameObject* far = coin({5, 3.5f});
  magnet->ActiveMagnet(0.5f);
  world.stepSeconds(0.2f);
  std::vector<Star*> stars;
  // Collects every Star on the coin, because a magnet that added a new mover on each physics step
  // would leave many here instead of one.
  near->getComponents(stars);
  ASSERT_EQ(stars.size(), 1u);
  const int pullsEarly = stars[0]->pulls;
  // Ten pulls fit into 0.2 s, so the bound of 8 leaves room for a late first contact.
  EXPECT_GE(pullsEarly, 8);  // about one pull per 0.02 s physics step
  EXPECT_EQ(magnet->pulledCount(), 2u);
  const Vec2 before = far->transform().position();
  world.stepSeconds(0.1f);
  EXPECT_GT(near->getComponent<Star>()->pulls, pullsEarly);
  EXPECT_LT(far->transform().position().x, before.x);  // coming to the player

  // By now 0.7 s have passed since the start, beyond the 0.5 s the magnet was given.
  world.stepSeconds(0.4f);
  EXPECT_FALSE(magnet->isWorking);
  world.step(1);
  EXPECT_FALSE(far->getComponent<Star>());
  // The comparison is exact on purpose: once its mover is gone, the coin must not drift on with
  // any speed left over from the pull.
  const Vec2 resting = far->transform().position();
  world.stepSeconds(0.2f);
  EXPECT_EQ(Vec2(far->transform().position()), resting);
}

TEST_F(MagnetTest, SecondMagnetRestartsTheFullTime) {
  magnet->ActiveMagnet(1);
  world.stepSeconds(0.8f);
  // The second call comes at 0.8 s. At 1.6 s the magnet still works, so the first end at 1.0 s was
  // dropped. At 1.9 s it is off, so the new second replaced the rest of the old one; adding them
  // up would have lasted until 2.0 s.
  magnet->ActiveMagnet(1);
  world.stepSeconds(0.8f);
  EXPECT_TRUE(magnet->isWorking);
  world.stepSeconds(0.3f);
  EXPECT_FALSE(magnet->isWorking);
}

// ------------------------------------------------------------------------ box and drop table

class DropTest : public ::testing::Test {
 protected:
  GameObject* coinTemplate() {
    return world.templateFrom(R"({"name": "Coin", "tag": "Coin", "layer": "Trigger", "components": [
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}, {"type": "ItemType"}]})");
  }
  // Counts the items living in the scene. Templates are not among them, so tests that start with
  // an empty scene can compare with an absolute number.
  int itemsInScene() {
    std::vector<ItemType*> items;
    world.engine().findObjectsOfType(items);
    return static_cast<int>(items.size());
  }
  LevelWorld world;
};

TEST_F(DropTest, BoxBumpedThreeTimesInOneFrameDropsOnceWithOneSound) {
  Player* player = world.spawnPlayer({-20, 0});
  GameObject* templ = coinTemplate();
  // Type 0 removes the box when it breaks, while type 1 leaves it in place with the broken picture
  // and its colliders off.
  for (int type : {0, 1}) {
    GameObject* box = world.fromJson(R"({"name": "Box", "layer": "Platform", "position": [0, 3],
        "components": [{"type": "BoxCollider2D"}, {"type": "BrokenTreasure", "blockTyle": )" +
                                     std::to_string(type) + R"(},
        {"type": "EnemySpawnItem", "useSpawn": false}], "children": [{"name": "Picture",
        "components": [{"type": "SpriteRenderer"}]}, {"name": "HitBox", "layer": "Enemies",
        "components": [{"type": "BoxCollider2D"}, {"type": "TreasureHitBox"}]}]})");
    auto* treasure = box->getComponent<BrokenTreasure>();
    treasure->sound = LevelWorld::blip();
    treasure->changeSprite = "art/items/crate_broken.svg";
    // With the random part switched off and a single forced entry, one run of the table drops
    // exactly one item, so a second run would be noticed.
    box->getComponent<EnemySpawnItem>()->forceSpawnRandomItem = {Ref<GameObject>(templ)};
    Ref<GameObject> ref = box;
    // The coin from the first round is still lying in the scene during the second, so both counts
    // are compared with their values from before the hits.
    const int items = itemsInScene(), sounds = world.audio->started;
    player->velocity.y = 6;
    // Three bumps and one weapon hit on the child all arrive with no step between them. The box
    // must therefore remember at once that it is broken, not when its removal or the switched-off
    // colliders take effect.
    for (int i = 0; i < 3; ++i) box->sendMessage("BoxHit");
    box->findChild("HitBox")->getComponent<ICanTakeDamage>()->TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
    EXPECT_EQ(world.audio->started - sounds, 1) << type;
    // Breaking the box stops the player's rise, as if he had knocked his head on it.
    EXPECT_EQ(player->velocity.y, 0);
    world.step(1);
    EXPECT_EQ(itemsInScene() - items, 1) << type;
    if (type == 0) {
      EXPECT_FALSE(ref.get());
    } else {
      ASSERT_TRUE(ref.get());
      EXPECT_FALSE(box->getComponent<BoxCollider2D>()->enabled());
      EXPECT_FALSE(box->findChild("HitBox")->getComponent<BoxCollider2D>()->enabled());
      EXPECT_EQ(box->getComponentInChildren<SpriteRenderer>()->sprite, "art/items/crate_broken.svg");
    }
  }
}

// The random rolls follow the seeded generator: the drops are exactly the rolls below the chance.
TEST_F(DropTest, RollsDropIndependentlyWithTheSeededSource) {
  GameObject* templ = coinTemplate();
  auto* table = world.create("Enemy")->addComponent<EnemySpawnItem>();
  // Switches off the guaranteed drop, so the random rolls alone account for the items counted.
  table->useForceSpawnItem = false;
  table->spawnNumber = 3;
  table->chanceSpawn = 0.5f;
  table->randomChanceItem = {Ref<GameObject>(templ)};
  std::vector<int> seen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // Replays the table's own draws to predict the result: one value for each roll and, after a
    // hit, one more draw for the choice from the pool. The pick is made even for a pool of one,
    // because leaving it out would shift the rolls that follow. A change in the table's order of
    // draws must be repeated here.
    Random::seed(seed);
    int expected = 0;
    for (int i = 0; i < 3; ++i)
      if (Random::value() < 0.5f) {
        ++expected;
        (void)Random::range(0, 1);
      }
    // Seeding again rewinds the generator, so the table sees the same numbers as the prediction.
    Random::seed(seed);
    const int before = itemsInScene();
    table->SpawnItem();
    // No step is needed before counting, since SpawnItem creates its drops right away.
    const int dropped = itemsInScene() - before;
    EXPECT_EQ(dropped, expected) << "seed " << seed;
    seen.push_back(dropped);
  }
  // Over a dozen seeds both no drop and more than one drop turn up.
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
  // More than one drop from a single call shows that the rolls go on after a first success.
  EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](int n) { return n > 1; }), seen.end());
}

TEST_F(DropTest, DropsFlyWithTheTablesPushFromTheDropPoint) {
  GameObject* templ = coinTemplate();
  GameObject* owner = world.create("Enemy");
  owner->transform().setPosition({3, 2, 0});
  auto* table = owner->addComponent<EnemySpawnItem>();
  table->useSpawn = false;
  table->forceSpawnRandomItem = {Ref<GameObject>(templ)};
  table->SpawnItem();
  std::vector<ItemType*> items;
  world.engine().findObjectsOfType(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0]->gravity);
  // The item is looked at before any step, so these are the values the table handed over: its
  // default push of (0, 3), and a drop point one unit above the owner, (3, 2) becoming (3, 3).
  EXPECT_EQ(items[0]->forceSpawn, Vec2(0, 3));
  EXPECT_EQ(Vec2(items[0]->transform().position()), Vec2(3, 3));
}

TEST_F(DropTest, EmptyPoolEntriesAndSwitchedOffTablesDropNothing) {
  auto* table = world.create("Enemy")->addComponent<EnemySpawnItem>();
  table->sound = LevelWorld::blip();
  // With a chance of 1 each of the four rolls succeeds and picks the empty entry, so the handling
  // of empty entries is certain to run for the random pool as well as for the forced one.
  table->chanceSpawn = 1;
  table->spawnNumber = 4;
  table->randomChanceItem = {Ref<GameObject>()};
  table->forceSpawnRandomItem = {Ref<GameObject>()};
  int sounds = world.audio->started;
  table->SpawnItem();
  EXPECT_EQ(itemsInScene(), 0);
  EXPECT_EQ(world.audio->started - sounds, 1);  // the drop still sounds

  // With both parts off SpawnItem does nothing, not even play the sound. That differs from a table
  // that is on but has empty pools.
  table->useSpawn = table->useForceSpawnItem = false;
  sounds = world.audio->started;
  table->SpawnItem();
  EXPECT_EQ(world.audio->started, sounds);
}

TEST_F(DropTest, EnemyDeathMessageRunsTheTable) {
  GameObject* templ = coinTemplate();
  GameObject* owner = world.create("Enemy");
  auto* table = owner->addComponent<EnemySpawnItem>();
  table->forceSpawnRandomItem = {Ref<GameObject>(templ)};
  table->useSpawn = false;
  // The message is matched by its name, so renaming the method would break the link between an
  // enemy's death and its loot.
  owner->sendMessage("SpawnItem");
  EXPECT_EQ(itemsInScene(), 1);
}

// ------------------------------------------------------------------------------ SpawnItem

TEST(SpawnItemThrow, BodyGetsAVelocityInRangeAndTheObjectGoesAfterItsTime) {
  LevelWorld world;
  GameObject* o = world.fromJson(R"({"name": "Piece", "position": [0, 5], "components": [
      {"type": "BoxCollider2D", "size": [0.3, 0.3]}, {"type": "Rigidbody2D"},
      {"type": "SpawnItem", "timeToLive": 1, "minForce": [-2, 4], "maxForce": [2, 6]}]})");
  Ref<GameObject> ref = o;
  world.step(1);
  const Vec2 v = o->getComponent<Rigidbody2D>()->velocity();
  EXPECT_GE(v.x, -2.0f);
  EXPECT_LE(v.x, 2.0f);
  // The launch is at least 4 upwards. The lower bound allows for what gravity may have taken off
  // during the one step.
  EXPECT_GT(v.y, 3.5f);
  world.stepSeconds(1.1f);
  EXPECT_FALSE(ref.get());
}

TEST(SpawnItemThrow, WithoutABodyItLogsOnceAndStaysPut) {
  LevelWorld world;
  GameObject* o = world.fromJson(R"({"name": "Loose", "position": [1, 2], "components": [
      {"type": "SpawnItem", "minForce": [1, 1], "maxForce": [2, 2]}]})");
  world.stepSeconds(0.5f);
  // Half a second is about 30 frames, so a warning repeated on each frame would be counted many
  // times.
  EXPECT_EQ(world.logCount("SpawnItem on 'Loose': no Rigidbody2D"), 1);
  EXPECT_EQ(Vec2(o->transform().position()), Vec2(1, 2));
}

}  // namespace


namespace {

// The enemies of the level data drop their guaranteed loot when they die.
TEST(EnemyLoot, KilledEnemiesThrowOutTheirGuaranteedDrop) {
  for (const char* kind : {"Swordsman", "Archer", "Grenadier", "Summoner"}) {
    LevelWorld world;
    world.spawnPlayer({-30, 0});
    // The asset root must be set before loadTemplate, which is given the prefab's path relative to
    // it.
    Resources::setRoots({LevelWorld::assetsDir()});
    GameObject* templ = Resources::loadTemplate(std::string("prefabs/enemies/") + kind);
    ASSERT_TRUE(templ) << kind;
    GameObject* enemy = world.engine().instantiate(*templ, Vec3(0, 0, 0), Quat{});
    ASSERT_TRUE(enemy->getComponent<EnemySpawnItem>()) << kind;
    world.step(2);
    // The enemy is killed after the level has been started, so it dies as it would in play.
    world.gm->Broadcast(&IListener::IPlay);
    world.step(2);
    // The damage is meant to be far above any enemy's health, so one hit kills.
    enemy->getComponent<ICanTakeDamage>()->TakeDamage(100000, {0, 0}, nullptr, {0, 0, 0});
    world.step(2);
    std::vector<ItemType*> items;
    world.engine().findObjectsOfType(items);
    // At least one, not exactly one, because a table's random rolls may add to the guaranteed
    // drop.
    EXPECT_GE(items.size(), 1u) << kind;
    for (ItemType* item : items) EXPECT_TRUE(item->gravity) << kind;
  }
}

}  // namespace

namespace {

// The shipped prefabs give points: every kill, broken crate and pick-up adds to the level score
// (the values docs/levels.md lists).
TEST(Score, KillsCratesAndPickUpsAddTheirPrefabsPoints) {
  struct Case {
    const char* prefab;
    int points;
  } cases[] = {{"enemies/Minion", 50},  {"enemies/Swordsman", 100}, {"enemies/Summoner", 200},
               {"items/Crate", 20},     {"items/Coin", 10},         {"items/Darts", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    LevelWorld world;
    world.spawnPlayer({-30, 0});
    Resources::setRoots({LevelWorld::assetsDir()});
    GameObject* templ = Resources::loadTemplate(std::string("prefabs/") + c.prefab);
    ASSERT_TRUE(templ);
    GameObject* object = world.engine().instantiate(*templ, Vec3(0, 0, 0), Quat{});
    world.step(2);
    world.gm->Broadcast(&IListener::IPlay);
    world.step(2);
    if (auto* item = object->getComponent<ItemType>()) {
      item->Collect();
      item->Collect();  // taken once, counted once
    } else {
      auto* target = object->getComponent<ICanTakeDamage>();
      ASSERT_TRUE(target);
      target->TakeDamage(100000, {0, 0}, nullptr, {0, 0, 0});
      target->TakeDamage(100000, {0, 0}, nullptr, {0, 0, 0});
    }
    world.step(1);
    // Drops thrown out are not taken here: the score is the object's own.
    EXPECT_EQ(world.gm->Point, c.points);
  }
  // The points float up where they were won, from the text pool.
  LevelWorld world;
  world.spawnPlayer({-30, 0});
  Resources::setRoots({LevelWorld::assetsDir()});
  auto* texts = world.create("Texts")->addComponent<FloatingTextManager>();
  texts->FloatingText = Resources::loadTemplate("ui/FloatingText");
  ASSERT_TRUE(texts->FloatingText);
  GameObject* coin = world.engine().instantiate(*Resources::loadTemplate("prefabs/items/Coin"), Vec3(2, 1, 0), Quat{});
  world.step(2);
  coin->getComponent<ItemType>()->Collect();
  world.step(1);
  std::vector<FloatingText*> shown;
  world.engine().findObjectsOfType(shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0]->currentPos.x, 2, 0.01f);
}

}  // namespace
