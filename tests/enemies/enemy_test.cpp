#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <cmath>
#include <limits>

#include "EnemyWorld.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/HealthBarEnemyNew.h"
#include "enemies/ShakingHelper.h"
#include "host/core/Trace.h"
#include "support/Scratch.h"

using namespace host;
using namespace enemytest;

namespace {
class EnemyBase : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    testlevel::ground(world);
  }
  // A walker facing right at the origin, the hero far away so nothing is detected.
  SmartEnemyGrounded* still(const std::string& fields = "", const std::string& components = "") {
    hero({-40, 0});
    SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0)" + fields, components);
    frames(1);
    return e;
  }
  int count(const std::string& name) {
    int n = 0;
    for (const auto& o : world.engine().activeScene().objects())
      if (o->name() == name && o->activeInHierarchy() && !o->destroyQueued()) ++n;
    return n;
  }
};
}  // namespace

TEST_F(EnemyBase, AFloatHitIsTruncatedAndTheBarShowsTheShareLeft) {
  SmartEnemyGrounded* e = still();
  ASSERT_TRUE(e->healthBar);
  EXPECT_EQ(e->healthBar->alpha(), 0);  // hidden until the first hit
  e->TakeDamage(30.9f, {0, 0}, nullptr, {0, 0}, BulletFeature::Normal);
  EXPECT_EQ(e->currentHealth, 70);
  EXPECT_FLOAT_EQ(e->healthBar->value(), 0.7f);
  EXPECT_FLOAT_EQ(e->healthBar->healthBar->transform().localScale().x, 0.7f);
  EXPECT_EQ(e->healthBar->alpha(), 1);
  seconds(1.7f);  // shown for a second, then faded over half a second
  EXPECT_EQ(e->healthBar->alpha(), 0);
}

TEST_F(EnemyBase, DamageIsTruncatedAndClampedToTheIntegerRange) {
  struct Case {
    float damage;
    int taken;
  } cases[] = {{30.9f, 30},
               {0.99f, 0},
               {-3, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {2147483647.0f, INT_MAX},  // rounds to 2^31 as a float
               {2147483648.0f, INT_MAX},
               {1e30f, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(Enemy::damageAmount(c.damage), c.taken) << c.damage;

  // The bomber's 2^31 on a healthy enemy, and any hit on one already far below zero, subtract
  // without wrapping around.
  SmartEnemyGrounded* e = still();
  e->TakeDamage(2147483648.0f, {0, 0}, nullptr, {0, 0}, BulletFeature::Normal);
  EXPECT_EQ(e->currentHealth, 100 - INT_MAX);
  EXPECT_TRUE(e->isDead());

  SmartEnemyGrounded* low = walker({5, 0}, R"(, "walkSpeed": 0)");
  frames(1);
  low->currentHealth = INT_MIN + 5;  // alive as far as it knows
  low->Burning(1e10f, nullptr);
  frames(1);
  EXPECT_EQ(low->currentHealth, INT_MIN);
}

TEST_F(EnemyBase, AShockBelowOnePointAFrameTakesNothingAndLeavesTheEnemyWhereItWas) {
  SmartEnemyGrounded* e = still("", R"(, {"type": "ShakingHelper"})");
  const Vec3 rest = e->transform().position();
  // 30 damage: the hit takes 30, the shock 30 x 1/60 = 0.5 a frame.
  e->TakeDamage(30.0f, {0, 0}, nullptr, {0, 0}, BulletFeature::Shocking);
  EXPECT_EQ(e->currentHealth, 70);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::SHOKING);
  EXPECT_NEAR(e->shockDamagePerFrame(), 0.5f, 1e-4);
  frames(30);
  EXPECT_TRUE(e->shaking()->isShaking());
  EXPECT_EQ(e->currentHealth, 70);
  seconds(2.1f);  // timeShocking 2
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE);
  EXPECT_EQ(e->currentHealth, 70);
  EXPECT_FALSE(e->shaking()->enabled());
  EXPECT_EQ(e->transform().position(), rest);  // not left at the shake's last offset
}

TEST_F(EnemyBase, AnExplosiveKillRemovesTheEnemyOnceWithoutLootOrDeath) {
  SmartEnemyGrounded* e =
      still(R"(, "explosionFX": [{"prefab": "prefabs/enemies/fx/EnemyBlast"}], "dieFX": {"prefab": "prefabs/enemies/fx/EnemyPoof"})");
  auto* loot = e->gameObject()->addComponent<LootCounter>();
  Ref<GameObject> self = e->gameObject();
  // A blast reaching it twice in one frame: the second hit finds it dead already.
  e->TakeDamage(500.0f, {0, 0}, nullptr, {0, 0}, BulletFeature::Explosion);
  e->TakeDamage(500.0f, {0, 0}, nullptr, {0, 0}, BulletFeature::Explosion);
  EXPECT_TRUE(e->isDead());
  EXPECT_EQ(e->enemyState, ENEMYSTATE::DEATH);
  EXPECT_EQ(loot->drops, 0);
  EXPECT_EQ(count("EnemyBlast"), 1);
  EXPECT_EQ(count("EnemyPoof"), 0);  // no death effect either
  frames(1);
  EXPECT_FALSE(self.get());
}

TEST_F(EnemyBase, ANormalKillDropsLootAndABomberVanishesLikeABlast) {
  SmartEnemyGrounded* e = still("", R"(, {"type": "BoxCollider2D", "size": [0.4, 0.4], "isTrigger": true})");
  auto* loot = e->gameObject()->addComponent<LootCounter>();
  e->TakeDamage(100, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_EQ(loot->drops, 1);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::DEATH);
  int boxes = 0;
  for (const auto& c : e->gameObject()->components())
    if (auto* b = dynamic_cast<BoxCollider2D*>(c.get())) {
      ++boxes;
      EXPECT_FALSE(b->enabled());  // the corpse blocks and triggers nothing
    }
  EXPECT_EQ(boxes, 2);

  SmartEnemyGrounded* bomber = walker({4, 0}, R"(, "attackType": 4, "walkSpeed": 0)");
  frames(1);
  auto* bomberLoot = bomber->gameObject()->addComponent<LootCounter>();
  Ref<GameObject> gone = bomber->gameObject();
  bomber->TakeDamage(100, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_EQ(bomberLoot->drops, 0);
  frames(1);
  EXPECT_FALSE(gone.get());
}

TEST_F(EnemyBase, TheWarningShowsForTheDelayAndAnEnemyKilledMeanwhileStaysDead) {
  const std::string icon = R"({"name": "Warning"})";
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0, "warningIconDetectPlayer": {"object": "Warning"})", "", icon);
  SmartEnemyGrounded* dies = walker({5, 0}, R"(, "walkSpeed": 0)");
  frames(1);
  GameObject* warning = e->warningIconDetectPlayer.get();
  ASSERT_NE(warning, nullptr);
  EXPECT_FALSE(warning->activeSelf());

  e->DetectPlayer(0.5f);
  dies->DetectPlayer(0.5f);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::IDLE);
  EXPECT_TRUE(warning->activeSelf());
  seconds(0.2f);
  dies->TakeDamage(100, {0, 0}, nullptr, {0, 0, 0});
  seconds(0.2f);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::IDLE);
  seconds(0.15f);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::WALK);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(dies->enemyState, ENEMYSTATE::DEATH);
}

TEST_F(EnemyBase, ARushRightOnItsPointKeepsItsFacingAndEndsTwoSecondsLater) {
  hero({0, 0});
  // The rush point is the hero + 0.5 up: the enemy starts exactly there.
  SmartEnemyGrounded* e = walker({0, 0.5f}, R"(, "walkSpeed": 0, "gravity": 0, "enemyType": 2, "detectPlayerAct": 2)");
  frames(1);
  Ref<GameObject> self = e->gameObject();
  // It sees the hero it stands in at once, and rushes after the warning delay.
  for (int i = 0; i < 60 && e->enemyState != ENEMYSTATE::RUSHINTOPLAYER; ++i) frames(1);
  ASSERT_EQ(e->enemyState, ENEMYSTATE::RUSHINTOPLAYER);
  EXPECT_EQ(e->rushDirection(), Vec2(1, 0));
  seconds(1.9f);
  EXPECT_TRUE(self.get());
  seconds(0.2f);
  EXPECT_FALSE(self.get());
}

TEST_F(EnemyBase, RespawnAndGameOverLeaveTheDeadDead) {
  SmartEnemyGrounded* alive = still();
  SmartEnemyGrounded* dead = walker({5, 0}, R"(, "walkSpeed": 0)");
  frames(1);
  dead->TakeDamage(100, {0, 0}, nullptr, {0, 0, 0});

  gm->Broadcast(&IListener::IGameOver);
  EXPECT_EQ(alive->enemyState, ENEMYSTATE::IDLE);
  EXPECT_FALSE(alive->isPlaying());
  EXPECT_EQ(dead->enemyState, ENEMYSTATE::DEATH);

  gm->Broadcast(&IListener::IOnRespawn);
  EXPECT_EQ(alive->enemyState, ENEMYSTATE::WALK);
  EXPECT_TRUE(alive->isPlaying());
  EXPECT_EQ(dead->enemyState, ENEMYSTATE::DEATH);
  EXPECT_FALSE(dead->isPlaying());
}

TEST_F(EnemyBase, AnEatingEnemyKeepsEatingUntilTheGamePlays) {
  SmartEnemyGrounded* e = still(R"(, "startBehavior": 1)");
  EXPECT_EQ(e->enemyState, ENEMYSTATE::EATING);
  gm->State = GameState::Waiting;
  e->SetEnemyState(ENEMYSTATE::WALK);
  e->IGameOver();
  EXPECT_EQ(e->enemyState, ENEMYSTATE::EATING);
  gm->State = GameState::Playing;
  e->SetEnemyState(ENEMYSTATE::WALK);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::WALK);
}

TEST_F(EnemyBase, EffectTimersAndTheirReplacement) {
  SmartEnemyGrounded* e = still(R"(, "health": 1000)");
  // Freeze 5 thaws after 4 s, with the animator back on.
  e->anim = e->gameObject()->addComponent<AnimatorComponent>();
  e->Freeze(nullptr);
  EXPECT_FALSE(e->anim->enabled());
  seconds(3.9f);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE);
  seconds(0.2f);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE);
  EXPECT_TRUE(e->anim->enabled());

  // Burn 2 lasts 1 s; freezing a burning enemy stops the burn damage at once.
  e->Burning(2, nullptr);
  frames(6);
  EXPECT_EQ(e->currentHealth, 1000 - 12);
  e->Freeze(nullptr);
  frames(6);
  EXPECT_EQ(e->currentHealth, 1000 - 12);
  // The replaced burn's end (1 s after it started) does not end the new freeze.
  seconds(1.5f);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE);

  // Shock, then freeze again: the shock's end (2 s) and the first freeze's thaw leave it alone.
  e->Shoking(0, nullptr);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::SHOKING);
  e->Freeze(nullptr);
  seconds(3.5f);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE);
  seconds(0.6f);
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE);
}

TEST_F(EnemyBase, HealthOfZeroInTheDataCountsAsOne) {
  SmartEnemyGrounded* e = still(R"(, "health": 0)");
  EXPECT_EQ(e->health, 1);
  EXPECT_EQ(e->currentHealth, 1);
  EXPECT_GE(world.logCount("health 0 is not positive"), 1);
  e->TakeDamage(1, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_TRUE(e->isDead());
}

// ------------------------------------------------------------------------------ detection shapes

namespace {
class Detection : public EnemyWorld {
 protected:
  CheckTargetHelper* helper(const std::string& fields) {
    GameObject* o = world.fromJson(R"({"name": "Eye", "components": [{"type": "CheckTargetHelper",
        "targetLayer": ["Player"])" + fields + "}]}");
    frames(1);
    return o->getComponent<CheckTargetHelper>();
  }
};
}  // namespace

TEST_F(Detection, TheLowestHittingLineOfTheFanDecides) {
  // Ends of a 6-line fan 5 ahead: y = 2.5, 1.5, 0.5, -0.5, -1.5, -2.5. Two small targets sit on
  // lines 1 and 3.
  DamageCounter* high = target({5, 1.4f}, {0.2f, 0.2f});
  DamageCounter* low = target({5, -0.6f}, {0.2f, 0.2f});
  CheckTargetHelper* h = helper(R"(, "detectDistance": 5, "width": 5, "numberLineCheck": 5)");
  EXPECT_EQ(h->CheckTarget(1), low->gameObject());
  EXPECT_EQ(h->CheckTarget(-1), nullptr);
  low->gameObject()->setActive(false);
  EXPECT_EQ(h->CheckTarget(1), high->gameObject());
  EXPECT_TRUE(h->CheckTargetManual(1, 5));
  EXPECT_FALSE(h->CheckTargetManual(1, 2));
}

TEST_F(Detection, TheFanStillSeesTargetsAtTheEndsOfItsOuterLines) {
  // The fan first looks whether anything is near it at all; that look must cover the far corners
  // of the fan, also when the eye is turned, yet leave the answer to the lines themselves.
  struct Case {
    const char* what;
    Vec2 feet, size;
    float eyeTurn;  // degrees about the view axis
    bool seen;
  } cases[] = {
      {"top end", {5, 2.48f}, {0.04f, 0.04f}, 0, true},
      {"bottom end", {5, -2.52f}, {0.04f, 0.04f}, 0, true},
      {"a line's tip just inside", {5.0975f, 0.4f}, {0.205f, 0.2f}, 0, true},
      {"just beyond the tip", {5.13f, 0.4f}, {0.2f, 0.2f}, 0, false},
      // Turned a quarter, the segment lies along the view: its far end is 7.5 ahead.
      {"far end of a turned fan", {7.45f, -0.02f}, {0.04f, 0.04f}, 90, true},
  };
  for (const Case& c : cases) {
    DamageCounter* t = target(c.feet, c.size);
    CheckTargetHelper* h = helper(R"(, "detectDistance": 5, "width": 5, "numberLineCheck": 5)");
    h->transform().setLocalEulerAngles({0, 0, c.eyeTurn});
    EXPECT_EQ(h->CheckTarget(1), c.seen ? t->gameObject() : nullptr) << c.what;
    t->gameObject()->setActive(false);
    h->gameObject()->setActive(false);
  }
}

TEST_F(Detection, AFanOfNoSpacingIsOneLineAndANegativeOneCastsNothing) {
  DamageCounter* centre = target({4, -0.1f}, {0.2f, 0.2f});
  DamageCounter* above = target({4, 1.9f}, {0.2f, 0.2f});
  CheckTargetHelper* one = helper(R"(, "detectDistance": 4, "width": 4, "numberLineCheck": 0)");
  EXPECT_EQ(one->CheckTarget(1), centre->gameObject());
  centre->gameObject()->setActive(false);
  EXPECT_EQ(one->CheckTarget(1), nullptr);  // the fan's top end would have seen this one
  (void)above;
  CheckTargetHelper* none = helper(R"(, "detectDistance": 4, "width": 4, "numberLineCheck": -1)");
  EXPECT_EQ(none->CheckTarget(1), nullptr);
}

TEST_F(Detection, CircleAndBoxLookOnTheSideTheyAreAskedFor) {
  DamageCounter* behind = target({-3, 0}, {0.5f, 0.5f});
  struct Case {
    const char* fields;
  } cases[] = {{R"(, "checkTargetType": 1, "radius": 1, "circleOffset": [3, 0.2])"},
               {R"(, "checkTargetType": 2, "size": [1, 1], "boxOffset": [-3, 0.2])"}};
  for (const Case& c : cases) {
    CheckTargetHelper* h = helper(c.fields);
    EXPECT_EQ(h->CheckTarget(-1), behind->gameObject()) << c.fields;
    EXPECT_EQ(h->CheckTarget(1), nullptr) << c.fields;
  }
}

TEST_F(EnemyBase, FrozenBurningAndShockedEnemiesLookIt) {
  SmartEnemyGrounded* e = still("", R"(, {"type": "SpriteRenderer", "color": [1, 1, 1, 1]})");
  auto* sprite = e->getComponent<SpriteRenderer>();
  e->Freeze(nullptr);
  frames(1);
  EXPECT_LT(sprite->color.r, sprite->color.b);  // ice blue
  e->Burning(0, nullptr);
  frames(1);
  EXPECT_GT(sprite->color.r, sprite->color.b);  // ember
  e->Shoking(0, nullptr);
  bool flashed = false, plain = false;
  for (int i = 0; i < 8; ++i) {
    frames(1);
    (sprite->flashWhite ? flashed : plain) = true;
  }
  EXPECT_TRUE(flashed && plain);  // a flicker
  seconds(2.1f);
  EXPECT_EQ(sprite->color, Color::white());
  EXPECT_FALSE(sprite->flashWhite);
}

TEST_F(EnemyBase, WatchedEnemiesGetTraceColumnsThatSayWhenTheyAreGone) {
  test::TempDir dir("enemies-trace");
  const std::string file = (dir.path / "trace.csv").string();
  SmartEnemyGrounded* e = still();
  e->gameObject()->setName("Guard");
  Trace::clearColumns();
  setWatchedObjects({"Guard"});
  registerEnemiesTraceColumns();
  ASSERT_TRUE(Trace::open(file));
  Trace::writeRow();
  e->TakeDamage(40, {0, 0}, nullptr, {0, 0, 0});
  frames(1);
  Trace::writeRow();
  e->TakeDamage(100, {0, 0}, nullptr, {0, 0, 0});
  seconds(2.2f);  // removed 2 s after its death
  Trace::writeRow();
  Trace::close();
  Trace::clearColumns();
  setWatchedObjects({});

  std::ifstream in(file);
  std::string header, alive, hurt, gone;
  std::getline(in, header);
  std::getline(in, alive);
  std::getline(in, hurt);
  std::getline(in, gone);
  EXPECT_NE(header.find("enemies,enemyProjectiles,Guard.x,Guard.y,Guard.health,Guard.state"), std::string::npos);
  auto tail = [](const std::string& row, int n) {  // the last n cells
    size_t at = row.size();
    for (int i = 0; i < n; ++i) at = row.rfind(',', at - 1);
    return row.substr(at + 1);
  };
  EXPECT_EQ(tail(alive, 2), "100,4");
  EXPECT_EQ(tail(hurt, 2), "60,4");
  EXPECT_EQ(tail(gone, 2), ",-1");  // no health, state -1
  EXPECT_EQ(tail(gone, 6).substr(0, 2), "0,");  // no enemy alive
}
