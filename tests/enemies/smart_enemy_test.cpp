#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "combat/Grenade.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyMeleeAttack.h"

using namespace host;
using namespace enemytest;

namespace {
class SmartEnemy : public EnemyWorld {};
}  // namespace

TEST_F(SmartEnemy, AWalkerWaitsAtALedgeTurnsAndWalksBackOrWalksOffWhenItMay) {
  testlevel::ground(world, -10, 3);  // a ledge at x = 3
  hero({-40, 0});
  SmartEnemyGrounded* careful = walker({1, 0}, R"(, "patrolLimitRight": 20, "walkSpeed": 2)");
  // Walking right it reaches the edge, stops and waits, then turns.
  int waited = 0;
  for (int i = 0; i < 120 && careful->isFacingRight(); ++i) {
    frames(1);
    if (careful->isWaitingToTurn()) ++waited;
  }
  EXPECT_FALSE(careful->isFacingRight());
  EXPECT_EQ(careful->_direction, Vec2(-1, 0));
  EXPECT_NEAR(waited / 60.0f, 0.5f, 0.05f);  // waitingTurn
  EXPECT_LT(x(careful), 3.2f);
  const float turnedAt = x(careful);
  seconds(0.5f);
  EXPECT_LT(x(careful), turnedAt - 0.5f);
  EXPECT_NEAR(y(careful), 0, 0.05f);

  SmartEnemyGrounded* bold = walker({1, 0}, R"(, "patrolLimitRight": 20, "walkSpeed": 2, "canBeFallDown": true)");
  seconds(2);
  EXPECT_LT(y(bold), -1);  // over the edge and falling
}

TEST_F(SmartEnemy, ADetectedWalkerPassesItsPatrolLimitFacingTheHeroAndStopsAtAWall) {
  testlevel::ground(world);
  testlevel::box(world, "Wall", {6, 0}, {7, 4});
  hero({9, 0});  // behind the wall, seen through it by the look-ahead on "Player" only
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "patrolLimitRight": 1, "walkSpeed": 2, "delayAttackWhenDetectPlayer": 0,
                                             "attackType": 5, "dismissPlayerDistance": 20)",
                                 "", "");
  frames(1);
  e->checkTarget->detectDistance = 12;
  seconds(5);
  EXPECT_TRUE(e->isPlayerDetected());
  EXPECT_TRUE(e->isFacingRight());
  EXPECT_GT(x(e), 1.5f);                       // past its limit at 1
  EXPECT_NEAR(x(e), 6 - 0.4f - 0.015f, 0.05f);  // against the wall
}

TEST_F(SmartEnemy, AWalkerTurnsTowardTheHeroAndWalksTowardIt) {
  testlevel::ground(world);
  hero({-3, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "attackType": 5, "delayAttackWhenDetectPlayer": 0)");
  frames(1);
  e->DetectPlayer(0);  // as a hit from behind does
  frames(3);
  EXPECT_FALSE(e->isFacingRight());
  EXPECT_EQ(e->_direction, Vec2(-1, 0));
  const float before = x(e);
  seconds(0.5f);
  EXPECT_LT(x(e), before - 0.3f);
}

TEST_F(SmartEnemy, ADetectedEnemyStandingFiveSecondsForgetsTheHeroAndPatrolsAtTheDismissSpeed) {
  testlevel::ground(world);
  hero({3, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "attackType": 5, "delayAttackWhenDetectPlayer": 10,
                                             "dismissDetectPlayerAct": 1, "runSpeed": 4)");
  frames(2);
  ASSERT_TRUE(e->isPlayerDetected());
  EXPECT_EQ(e->enemyState, ENEMYSTATE::IDLE);
  seconds(4.8f);
  EXPECT_TRUE(e->isPlayerDetected());
  seconds(0.3f);
  EXPECT_FALSE(e->isPlayerDetected());
  EXPECT_EQ(e->moveSpeed, 4);  // RunAndPatrol
}

TEST_F(SmartEnemy, AFlyerSteersBesideTheHeroAndAttacksOnlyWithinTheTolerance) {
  testlevel::ground(world);
  hero({0, 0});
  SmartEnemyGrounded* e = walker({-6, 4}, R"(, "enemyType": 2, "attackType": 5, "walkSpeed": 3,
                                              "delayAttackWhenDetectPlayer": 0, "startAction": 2)");
  frames(3);
  ASSERT_TRUE(e->isPlayerDetected());
  EXPECT_FALSE(e->allowCheckAttack);  // far from its point
  seconds(4);
  // Facing right, its point is 1.2 to the hero's left and 1 above.
  EXPECT_NEAR(x(e), -1.2f, 0.3f);
  EXPECT_NEAR(y(e), 1.0f, 0.3f);
  EXPECT_TRUE(e->allowCheckAttack);
}

TEST_F(SmartEnemy, AParachuteSlowsTheFallUntilTheEnemyLands) {
  testlevel::ground(world);
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 6}, R"(, "startBehavior": 3, "walkSpeed": 0, "parachuteObj": {"object": "Canopy"})",
                                 "", R"({"name": "Canopy"})");
  frames(1);
  ASSERT_TRUE(e->isParachute);
  EXPECT_TRUE(e->parachuteObj->activeSelf());
  seconds(1);
  // Gravity 35 compounded by 0.2 every frame settles near 35/60 x 0.2 / 0.8 units/s per frame.
  EXPECT_GT(y(e), 5);
  EXPECT_NEAR(e->velocity.y, -35 / 60.0f * 0.2f / 0.8f, 0.02f);
  for (int i = 0; i < 3000 && e->isParachute; ++i) frames(1);
  EXPECT_FALSE(e->isParachute);
  EXPECT_FALSE(e->parachuteObj->activeSelf());
  EXPECT_NEAR(y(e), 0, 0.05f);
}

TEST_F(SmartEnemy, TheEndOfAStunDoesNotStartAStoppedEnemyAgain) {
  testlevel::ground(world);
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "hitBehavior": 1, "sockingTime": 0.5)");
  frames(1);
  e->TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_TRUE(e->isSocking());
  e->IGameOver();  // the final game over comes while it is stunned
  seconds(0.6f);
  EXPECT_FALSE(e->isSocking());
  EXPECT_FALSE(e->isPlaying());
}

TEST_F(SmartEnemy, AGroundRusherRunsAlongTheGround) {
  testlevel::ground(world);
  hero({5, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "detectPlayerAct": 2, "delayAttackWhenDetectPlayer": 0.2,
                                             "rushIntoPlayerSpeed": 8)");
  Ref<GameObject> self = e->gameObject();
  for (int i = 0; i < 60 && e->enemyState != ENEMYSTATE::RUSHINTOPLAYER; ++i) frames(1);
  ASSERT_EQ(e->enemyState, ENEMYSTATE::RUSHINTOPLAYER);
  EXPECT_FALSE(e->allowCheckAttack);
  const float start = x(e);
  seconds(0.5f);
  EXPECT_NEAR(x(e) - start, 4, 0.3f);
  EXPECT_NEAR(y(e), 0, 0.05f);
  seconds(1.6f);
  EXPECT_FALSE(self.get());  // gone 2 s after the rush started
}

TEST_F(SmartEnemy, AttackChecksComeBackWhenAMinionCallIsCutShort) {
  testlevel::ground(world);
  hero({2, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "attackType": 3, "delayAttackWhenDetectPlayer": 0)",
                                 R"(, {"type": "EnemyCallMinion", "delayCallMin": 0, "delayCallMax": 0})");
  frames(3);
  ASSERT_TRUE(e->isPlayerDetected());
  // No animator here: the "callMinion" animation never calls back, as when a hit cuts it short.
  EXPECT_EQ(e->enemyState, ENEMYSTATE::ATTACK);
  EXPECT_FALSE(e->allowCheckAttack);
  frames(10);
  EXPECT_FALSE(e->allowCheckAttack);
  e->Companion<EnemyCallMinion>()->isSpawning = true;     // no new call straight away
  e->SetEnemyState(ENEMYSTATE::WALK);  // a new detection, a respawn...
  frames(1);
  EXPECT_TRUE(e->allowCheckAttack);
}

// ------------------------------------------------------------------ the kinds of the test map

namespace {
class Kinds : public EnemyWorld {
 protected:
  // The hero 3 units ahead of a freshly placed enemy of `prefab`, then `s` seconds of play.
  SmartEnemyGrounded* meet(const std::string& prefab, float s, Vec2 at = {0, 0}, float heroAhead = 3) {
    testlevel::ground(world);
    hero(at + Vec2{heroAhead, 0});
    SmartEnemyGrounded* e = enemy(prefab, at);
    self = e ? e->gameObject() : nullptr;
    seconds(s);
    return e;
  }
  template <class T>
  int live() {
    std::vector<T*> out;
    world.engine().findObjectsOfType(out);
    return static_cast<int>(out.size());
  }
  Ref<GameObject> self;
};
}  // namespace

TEST_F(Kinds, TheSwordsmanStrikesThroughItsAnimation) {
  meet("Swordsman", 3, {0, 0}, 1.2f);
  EXPECT_LT(player->Health(), 100);
}

TEST_F(Kinds, TheArcherShootsBolts) {
  meet("Archer", 3, {0, 0}, 5);  // the first shot waits out its 2.5 s rate
  EXPECT_LT(player->Health(), 100);
}

TEST_F(Kinds, TheGrenadierThrows) {
  meet("Grenadier", 2.6f);  // the first throw waits out its 2.2 s rate
  EXPECT_GE(live<Grenade>(), 1);
}

TEST_F(Kinds, TheSummonerCallsItsImpsAhead) {
  SmartEnemyGrounded* e = meet("Summoner", 8);
  ASSERT_TRUE(e->Companion<EnemyCallMinion>());
  EXPECT_GE(e->Companion<EnemyCallMinion>()->numberEnemyLive(), 1);
  EXPECT_LE(e->Companion<EnemyCallMinion>()->numberEnemyLive(), 2);
}

TEST_F(Kinds, TheBomberBlowsItselfUpBesideTheHero) {
  meet("Bomber", 4, {0, 0}, 2.5f);
  EXPECT_FALSE(self.get());
  EXPECT_LT(player->Health(), 100);
}

TEST_F(Kinds, TheBatFliesToTheHeroAndBites) {
  SmartEnemyGrounded* bat = meet("Bat", 5, {0, 3}, 3);
  EXPECT_LT(player->Health(), 100);
  EXPECT_GT(y(bat), 0.5f);  // still in the air
}

TEST_F(Kinds, TheFishKeepsBelowItsWaterAndAFishOutOfWaterSaysSo) {
  testlevel::ground(world);
  hero({3, 0});
  spawnPrefab("prefabs/enemies/WaterPool", {0, 0});
  frames(1);
  SmartEnemyGrounded* fish = enemy("Fish", {0, 0.8f});
  SmartEnemyGrounded* stranded = enemy("Fish", {20, 5});
  seconds(3);
  EXPECT_NEAR(fish->waterTop(), 2.2f - 1, 1e-3);
  EXPECT_LE(y(fish), fish->waterTop() + 0.05f);
  EXPECT_EQ(world.logCount("TO A WATER ZONE"), 1);  // the stranded one
  EXPECT_EQ(stranded->waterTop(), 0);
}

TEST_F(Kinds, AFrozenSwordsmanStrikesAgainOnceThawed) {
  SmartEnemyGrounded* e = meet("Swordsman", 0.1f, {0, 0}, 1.2f);
  e->Freeze(nullptr);
  seconds(3.5f);
  EXPECT_EQ(player->Health(), 100);  // its strikes are animation events: none while frozen
  seconds(3);                        // thawed after 4 s
  EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE);
  EXPECT_LT(player->Health(), 100);
}

TEST_F(SmartEnemy, AHeroBeyondTheDismissDistanceIsForgotten) {
  testlevel::ground(world);
  hero({3, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "attackType": 5, "delayAttackWhenDetectPlayer": 0, "walkSpeed": 0,
                                             "dismissPlayerDistance": 6)");
  frames(3);
  ASSERT_TRUE(e->isPlayerDetected());
  player->transform().setPosition({5.9f, 0});
  frames(2);
  EXPECT_TRUE(e->isPlayerDetected());
  player->transform().setPosition({6.2f, 0});
  frames(2);
  EXPECT_FALSE(e->isPlayerDetected());
}
