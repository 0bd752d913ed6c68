// The stand-alone walker (EnemyGrounded): its patrol, look-ahead, weapons, stun and deaths, on
// small levels of the test world and from the shipped prefab.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "combat/Grenade.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/HealthBarEnemyNew.h"
#include "enemies/PooledEffect.h"

using namespace host;
using namespace enemytest;

namespace {

// Stands in for the block of the switches and gates: anything carrying a component registered
// under this name kills a walker outright.
struct BlockStandIn : Component {};

class Walker : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    if (!ComponentRegistry::find("Block")) registerComponent<BlockStandIn>("Block");
  }

  // A walker written here: a 0.8 x 1.0 box on "Enemies", its controller, a look-ahead on "Player"
  // 3 units long, then the walker's own fields (`fields`, comma first) and extra children.
  EnemyGrounded* make(Vec2 feet, const std::string& fields = "", const std::string& children = "") {
    std::ostringstream json;
    json << R"({"name": "W", "layer": "Enemies", "position": [)" << feet.x << ", " << feet.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.8, 1.0], "offset": [0, 0.5]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "CheckTargetHelper", "targetLayer": ["Player"], "checkPoint": {"object": "Eyes"},
           "detectDistance": 3, "width": 1, "numberLineCheck": 2},
          {"type": "EnemyGrounded", "meleePoint": {"object": "Melee"})"
         << fields << R"(}], "children": [{"name": "Eyes", "position": [0.3, 0.6]},
                                          {"name": "Melee", "position": [0.7, 0.5]})"
         << children << "]}";
    return world.fromJson(json.str())->getComponent<EnemyGrounded>();
  }
  std::vector<GameObject*> roots() {
    std::vector<GameObject*> out;
    world.engine().activeScene().roots(out);
    return out;
  }
  // Counts the frames in which the walker stood still (waiting or turned) over `s` seconds.
  int framesWaiting(EnemyGrounded* w, float s) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      frames(1);
      n += w->isWaiting;
    }
    return n;
  }
};

}  // namespace

TEST_F(Walker, HitsTakeHealthAndShowTheBarTheThirdKillsAndABlockKillsAtOnce) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* w = make({0, 0}, R"(, "health": 50, "moveSpeed": 0)");
  frames(2);
  w->TakeDamage(20, {}, nullptr, {});
  frames(1);
  EXPECT_FLOAT_EQ(w->currentHealth, 30);
  ASSERT_NE(world.engine().findObjectOfType<HealthBarEnemyNew>(), nullptr);
  EXPECT_NEAR(world.engine().findObjectOfType<HealthBarEnemyNew>()->value(), 0.6f, 1e-4f);
  EXPECT_TRUE(w->isSocking());
  w->TakeDamage(20, {}, nullptr, {});
  EXPECT_FALSE(w->isDead());
  w->TakeDamage(20, {}, nullptr, {});
  EXPECT_TRUE(w->isDead());

  EnemyGrounded* tough = make({5, 0}, R"(, "health": 5000, "moveSpeed": 0)");
  GameObject* block = world.create("Crusher");
  block->addComponent<BlockStandIn>();
  frames(2);
  tough->TakeDamage(1, {}, block, {});
  EXPECT_TRUE(tough->isDead());
}

TEST_F(Walker, ADeathTakesEffectAtOnceSoASecondHitInTheSameFrameDropsNothingMore) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* w = make({0, 0}, R"(, "health": 10, "moveSpeed": 0)");
  auto* loot = w->gameObject()->addComponent<LootCounter>();  // hears the drop table's message
  frames(2);
  w->TakeDamage(30, {}, nullptr, {});
  w->TakeDamage(30, {}, nullptr, {});
  EXPECT_EQ(loot->drops, 1);
  EXPECT_FALSE(w->getComponent<BoxCollider2D>()->enabled());  // nothing left to strike
}

TEST_F(Walker, AtALedgeItWaitsAndTurnsOnTheGroundButNotInTheAir) {
  testlevel::ground(world, -10, 3);  // a ledge at x = 3
  hero({-40, 0});
  EnemyGrounded* w = make({1, 0}, R"(, "localLimitRight": 20)");
  int waited = 0;
  for (int i = 0; i < 180 && w->isFacingRight(); ++i) {
    frames(1);
    waited += w->isWaiting;
  }
  EXPECT_FALSE(w->isFacingRight());
  EXPECT_NEAR(waited / 60.0f, 0.5f, 0.05f);
  EXPECT_LT(x(w), 3.2f);
  const float turnedAt = x(w);
  seconds(0.5f);
  EXPECT_LT(x(w), turnedAt - 0.5f);  // walks back the other way

  // Falling past a ledge's height it never waits: there is no ground to wait on.
  EnemyGrounded* faller = make({20, 6}, R"(, "localLimitRight": 20)");
  EXPECT_EQ(framesWaiting(faller, 0.3f), 0);
}

TEST_F(Walker, ItPatrolsWithinItsLimitsStandingAtEachTurn) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* w = make({0, 0});  // limits 3 and 3, speed 3
  float lo = 0, hi = 0;
  int turns = 0, stood = 0, longestStand = 0;
  bool facing = w->isFacingRight();
  for (int i = 0; i < 30 * 60; ++i) {
    frames(1);
    lo = std::min(lo, x(w));
    hi = std::max(hi, x(w));
    stood = w->isWaiting ? stood + 1 : 0;
    longestStand = std::max(longestStand, stood);
    if (w->isFacingRight() != facing) {
      facing = w->isFacingRight();
      ++turns;
      EXPECT_GE(longestStand, 29) << "it turned without standing 0.5 s";
      longestStand = 0;
    }
  }
  EXPECT_GE(lo, -3.1f);
  EXPECT_LE(hi, 3.1f);
  EXPECT_GT(turns, 6);
}

TEST_F(Walker, ItWalksTheWayItFacesWhateverItsSpeed) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* left = make({0, 0}, R"(, "faceLeft": true, "doPatrol": false)");
  seconds(1);
  EXPECT_FALSE(left->isFacingRight());
  EXPECT_LT(x(left), -2);
}

TEST_F(Walker, WhileItSeesThePlayerItHangsStillEvenInTheAirAndWalksOnWhenThePlayerLeaves) {
  testlevel::ground(world);
  hero({2, 0});
  // On the ground, the hero 2 ahead inside its 3-unit look, no weapon that would hurt: it stands.
  EnemyGrounded* w = make({0, 0}, R"(, "attackType": 3, "doPatrol": false)");
  seconds(1);
  EXPECT_TRUE(w->isDetectingPlayer);
  EXPECT_NEAR(x(w), 0, 0.05f);
  // In the air, with the hero in its look, it does not fall.
  EnemyGrounded* floating = make({20, 3}, R"(, "attackType": 3, "doPatrol": false)");
  player->transform().setPosition(Vec2{22, 3});
  frames(10);
  EXPECT_NEAR(y(floating), 3, 0.05f);
  player->transform().setPosition(Vec2{-40, 0});
  seconds(1);
  EXPECT_LT(y(floating), 1);
  EXPECT_GT(x(w), 1);
}

TEST_F(Walker, ASpawnerAtItsLimitCallsNoPupDropsTheGoneOnesAndCallsAgainWithoutWaiting) {
  testlevel::ground(world);
  hero({-40, 0});
  GameObject* pupTemplate = Resources::loadTemplate("prefabs/enemies/WalkerPup");
  ASSERT_NE(pupTemplate, nullptr);
  EnemyGrounded* w = make({0, 0}, R"(, "attackType": 5, "attackOnStart": true, "moveSpeed": 0, "maxSpawnActive": 3,
                                     "attackRate": 5)");
  w->spawnObj = pupTemplate;
  frames(2);
  for (int i = 0; i < 3; ++i) w->AnimSpawn();
  ASSERT_EQ(w->activeSpawned(), 3u);
  w->attackRateCounter = 0;
  frames(1);
  EXPECT_EQ(w->activeSpawned(), 3u);  // full: nothing new, the counter stays spent
  EXPECT_LE(w->attackRateCounter, 0);
  std::vector<GameObject*> pups;
  for (GameObject* o : roots())
    if (o->getComponent<EnemyGrounded>() && o != w->gameObject()) pups.push_back(o);
  ASSERT_EQ(pups.size(), 3u);
  world.engine().destroy(pups[0]);
  frames(1);  // removed at the end of that frame
  frames(1);  // the walker drops it from its list
  EXPECT_EQ(w->activeSpawned(), 2u);
  frames(1);  // and may call at once: the rate counter was never reset
  EXPECT_GT(w->attackRateCounter, 4);
}

TEST_F(Walker, ItsWeaponAndDeathMayBeNamedInData) {
  EnemyGrounded* w = make({0, 0}, R"(, "attackType": "Spawn", "dieBehavior": "BLOWUP")");
  EXPECT_EQ(w->attackType, EnemyGrounded::WeaponsType::Spawn);
  EXPECT_EQ(w->dieBehavior, DIEBEHAVIOR::BLOWUP);
}

TEST_F(Walker, AnArcShooterLeavesTheRateToItsLauncher) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* w = make({0, 0}, R"(, "attackType": 4, "attackOnStart": true, "moveSpeed": 0, "attackRate": 2)");
  frames(2);
  w->attackRateCounter = 0;
  seconds(1);
  // Attacking every frame without resetting its own counter: it only ever counts down.
  EXPECT_LT(w->attackRateCounter, -0.9f);
}

TEST_F(Walker, AThrowGoesTheWayItFaces) {
  testlevel::ground(world);
  hero({-40, 0});
  for (bool faceLeft : {false, true}) {
    EnemyGrounded* w = make({faceLeft ? 30.0f : 0.0f, 0},
                            std::string(R"(, "moveSpeed": 0, "throwForce": 300, "throwPosition": {"object": "Hand"},
                                           "_Grenade": {"prefab": "prefabs/enemies/EnemyGrenade"})") +
                                (faceLeft ? R"(, "faceLeft": true)" : ""),
                            R"(, {"name": "Hand", "position": [0.3, 1.4]})");
    frames(2);
    w->ThrowGrenade();
    Grenade* g = nullptr;
    std::vector<Grenade*> all;
    world.engine().findObjectsOfType(all);
    for (Grenade* candidate : all)
      if (std::fabs(x(candidate) - x(w)) < 1) g = candidate;
    ASSERT_NE(g, nullptr);
    frames(30);
    if (faceLeft)
      EXPECT_LT(x(g), x(w) - 0.5f);
    else
      EXPECT_GT(x(g), x(w) + 0.5f);
  }
}

TEST_F(Walker, AHitWithoutAnInstigatorShowsItsHurtWhereTheWalkerStands) {
  testlevel::ground(world);
  hero({-40, 0});
  GameObject* fx = world.fromJson(R"({"name": "Hurt", "active": false, "components": [{"type": "PooledEffect"}]})");
  EnemyGrounded* w = make({7, 0}, R"(, "moveSpeed": 0)");
  w->HurtEffect = fx;
  frames(2);
  w->TakeDamage(5, {}, nullptr, {});
  int near = 0;
  for (GameObject* o : roots())
    if (o != fx && o->name().rfind("Hurt", 0) == 0 && o->activeSelf())
      near += Vec2::distance(o->transform().position(), w->transform().position()) < 0.01f;
  EXPECT_GE(near, 1);
}

TEST_F(Walker, EachDeathBehaviourEndsAsItSays) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* normal = make({0, 0}, R"(, "moveSpeed": 0, "dieBehavior": 0)");
  EnemyGrounded* blowup = make({5, 0}, R"(, "moveSpeed": 0, "dieBehavior": 1)");
  EnemyGrounded* fallout = make({10, 0}, R"(, "moveSpeed": 0, "dieBehavior": 2)");
  Ref<GameObject> n = normal->gameObject(), b = blowup->gameObject(), f = fallout->gameObject();
  frames(2);
  for (EnemyGrounded* w : {normal, blowup, fallout}) w->TakeDamage(1000, {}, nullptr, {});
  frames(1);
  EXPECT_FALSE(b) << "a blow-up is gone at once";
  EXPECT_TRUE(n);
  seconds(0.3f);
  ASSERT_TRUE(f);
  EXPECT_GT(f->transform().position().y, 0.5f);  // thrown up first
  seconds(0.6f);
  ASSERT_TRUE(f);
  EXPECT_LT(f->transform().position().y, -1);  // then through the ground
  seconds(0.3f);
  EXPECT_FALSE(n);
  EXPECT_FALSE(f);
}

TEST_F(Walker, AMeleeOnAPlayerInReachRepeatsEveryFourPointOneSeconds) {
  testlevel::ground(world);
  hero({-40, 0});
  DamageCounter* victim = target({1, 0});
  EnemyGrounded* w = make({0, 0}, R"(, "attackType": 1, "doPatrol": false)");
  (void)w;
  gm->playerLayer = LayerMask::GetMask({"Player"});
  std::vector<float> at;
  for (int i = 0; i < 60 * 10; ++i) {
    const int before = victim->hits;
    frames(1);
    if (victim->hits > before) at.push_back(i / 60.0f);
  }
  ASSERT_GE(at.size(), 2u);
  EXPECT_EQ(victim->total, 20 * static_cast<int>(at.size()));
  EXPECT_NEAR(at[1] - at[0], 4.1f, 0.05f);
}

TEST_F(Walker, SwitchedOffMidStunItPatrolsAgainWhenBackAndTheStopEventsHoldIt) {
  testlevel::ground(world);
  hero({-40, 0});
  EnemyGrounded* w = make({0, 0}, R"(, "doPatrol": false)");
  frames(2);
  w->TakeDamage(1, {}, nullptr, {});
  ASSERT_TRUE(w->isSocking());
  w->gameObject()->setActive(false);
  frames(60);
  w->gameObject()->setActive(true);
  const float before = x(w);
  seconds(1);
  EXPECT_GT(x(w), before + 1) << "frozen after the stun was cut short";

  w->IOnStopMovingOn();
  const float stopped = x(w);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(x(w), stopped);
  EXPECT_FALSE(w->getComponent<AnimatorComponent>() && w->getComponent<AnimatorComponent>()->enabled());
  w->IOnStopMovingOff();
  seconds(0.5f);
  EXPECT_GT(x(w), stopped + 0.5f);
}

TEST_F(Walker, TheShippedWalkerPatrolsAndItsBoltHurtsTheHero) {
  testlevel::ground(world);
  gm->playerLayer = LayerMask::GetMask({"Player"});
  hero({-40, 0});
  auto* w = enemy<EnemyGrounded>("Walker", {0, 0});
  ASSERT_NE(w, nullptr);
  w->attackType = EnemyGrounded::WeaponsType::Fire;
  seconds(2);
  EXPECT_NE(x(w), 0) << "the shipped walker walks";
  player->transform().setPosition(Vec2{x(w) + (w->isFacingRight() ? 3.0f : -3.0f), 0});
  const int before = player->Health();
  seconds(3);
  EXPECT_LT(player->Health(), before);
}
