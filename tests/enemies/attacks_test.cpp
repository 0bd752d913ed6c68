#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyWorld.h"
#include "combat/Projectile.h"
#include "enemies/EnemyBomberAttack.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyRangeAttack.h"
#include "combat/Grenade.h"
#include "enemies/EnemyThrowAttack.h"
#include "enemies/SmartProjectileAttack.h"

using namespace host;
using namespace enemytest;

namespace {
class Attacks : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    testlevel::ground(world);
  }
  // The enemy bolts in flight, newest last.
  std::vector<Projectile*> bolts() {
    std::vector<Projectile*> out;
    world.engine().findObjectsOfType(out);
    return out;
  }
};
}  // namespace

TEST_F(Attacks, ABurstOfThreeAFifthOfASecondApartThenTheFullPause) {
  hero({-40, 0});
  GameObject* o = world.fromJson(R"({"name": "Gun", "position": [0, 1], "components": [
      {"type": "EnemyRangeAttack", "allowAimPlayer": false, "multiShoot": 3, "multiShootRate": 0.2,
       "shootingRate": 2, "bullet": {"prefab": "prefabs/enemies/EnemyBolt"}}]})");
  frames(1);
  EnemyRangeAttack* gun = o->getComponent<EnemyRangeAttack>();
  seconds(2.1f);  // past the first rate gate
  // The owner's attack check, as the smart enemy runs it, with the animation firing at once.
  std::vector<double> shots;
  for (int i = 0; i < 60 * 5; ++i) {
    if (gun->AllowAction()) {
      gun->Shoot(true);
      shots.push_back(Time::time());
    }
    frames(1);
  }
  ASSERT_GE(shots.size(), 4u);
  EXPECT_NEAR(shots[1] - shots[0], 0.2, 0.03);
  EXPECT_NEAR(shots[2] - shots[1], 0.2, 0.03);
  EXPECT_NEAR(shots[3] - shots[2], 2.0, 0.03);

  // A burst cut short because the owner stopped checking starts from its first shot next time.
  gun->multiShootCounter = 0;
  seconds(2.1f);
  ASSERT_TRUE(gun->AllowAction());
  gun->Shoot(true);
  EXPECT_EQ(gun->multiShootCounter, 1);
  gun->ResetBurst();
  EXPECT_EQ(gun->multiShootCounter, 0);
  seconds(0.3f);
  EXPECT_FALSE(gun->AllowAction());  // the burst's next shot is not waiting any more
}

TEST_F(Attacks, AnAimedShotFliesAlongItsAimAtAHeroOnALedge) {
  testlevel::box(world, "Ledge", {4, 0}, {8, 2});
  hero({6, 2});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0)",
                                 R"(, {"type": "EnemyRangeAttack", "bullet": {"prefab": "prefabs/enemies/EnemyBolt"},
                                      "firePoint": {"object": "Bow"}})",
                                 R"({"name": "Bow", "position": [0.4, 0.8]})");
  frames(1);
  e->Companion<EnemyRangeAttack>()->Shoot(true);
  std::vector<Projectile*> shot = bolts();
  ASSERT_EQ(shot.size(), 1u);
  const Vec2 d = shot[0]->Direction();
  EXPECT_GT(d.y, 0.1f);
  const Vec2 p0 = shot[0]->transform().position();
  frames(6);
  const Vec2 moved = Vec2(shot[0]->transform().position()) - p0;
  EXPECT_GT(moved.y, 0.05f);  // it climbs: a vertical speed, along its aim
  EXPECT_NEAR(moved.y / moved.x, d.y / d.x, 0.01f);

  // The next shot aims again, at where the hero is now.
  player->transform().setPosition({-6, 0});
  e->Companion<EnemyRangeAttack>()->Shoot(false);
  std::vector<Projectile*> both = bolts();
  ASSERT_EQ(both.size(), 2u);
  Projectile* second = both[0] == shot[0] ? both[1] : both[0];
  EXPECT_LT(second->Direction().x, 0);
}

TEST_F(Attacks, MeleeReachRateAndStrike) {
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0, "attackType": 1)",
                                 R"(, {"type": "EnemyMeleeAttack", "targetPlayer": ["Player"], "detectDistance": 1,
                                      "meleeRate": 1, "meleeDamage": 20, "meleeAttackZone": 0.7,
                                      "checkPoint": {"object": "Eye"}, "meleePoint": {"object": "Blade"}})",
                                 R"({"name": "Eye", "position": [0, 0.6]}, {"name": "Blade", "position": [0.6, 0.6]})");
  hero({-40, 0});
  DamageCounter* near = target({1.2f, 0});
  frames(1);
  EnemyMeleeAttack* m = e->Companion<EnemyMeleeAttack>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->CheckPlayer(true));
  EXPECT_FALSE(m->CheckPlayer(false));
  near->transform().setPosition({1.6f, 0});
  EXPECT_FALSE(m->CheckPlayer(true));  // beyond the reach of 1 from the eye

  seconds(1.1f);
  EXPECT_TRUE(m->AllowAction());
  m->Action();
  EXPECT_FALSE(m->AllowAction());
  seconds(0.9f);
  EXPECT_FALSE(m->AllowAction());
  seconds(0.2f);
  EXPECT_TRUE(m->AllowAction());

  near->transform().setPosition({1.0f, 0});
  m->Check4Hit();
  EXPECT_EQ(near->total, 20);
  near->transform().setPosition({3, 0});
  m->Check4Hit();  // a miss (its swing sound still plays)
  EXPECT_EQ(near->hits, 1);
}

// The shipped grenadier's grenade leaves its hand clear of its own box and arms on the ground,
// never on the thrower; both ways round.
TEST_F(Attacks, TheGrenadiersGrenadeArmsOnTheGroundNotOnItsThrower) {
  hero({-40, 0});
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "left");
    SmartEnemyGrounded* e = enemy("Grenadier", {right ? 0.0f : 20.0f, 0});
    ASSERT_NE(e, nullptr);
    frames(1);
    EnemyThrowAttack* t = e->Companion<EnemyThrowAttack>();
    ASSERT_NE(t, nullptr);
    t->Throw(right);
    Ref<GameObject> g = t->lastGrenade();
    ASSERT_TRUE(g);
    float armedAt = 1e9f;
    for (int i = 0; i < 200 && g && armedAt > 1e8f; ++i) {
      if (g->getComponent<Grenade>()->isBlowingUp()) armedAt = g->transform().position().y;
      frames(1);
    }
    EXPECT_LT(armedAt, 0.5f) << "armed at the height of the thrower's hand, not on the ground";
  }
}

TEST_F(Attacks, ThrowsLeaveAtTheirAnglesAndAThrowerWithoutAGrenadeStops) {
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0, "attackType": 2)",
                                 R"(, {"type": "EnemyThrowAttack", "angleThrow": 60, "throwForce": 300,
                                      "throwPosition": {"object": "Hand"}, "delayWhenContactGround": 1,
                                      "_Grenade": {"prefab": "prefabs/enemies/EnemyGrenade"}})",
                                 R"({"name": "Hand", "position": [0.3, 1.2]})");
  frames(1);
  EnemyThrowAttack* t = e->Companion<EnemyThrowAttack>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ThrowAngle(true), 60);
  t->angleThrow = 20;
  EXPECT_EQ(t->ThrowAngle(false), 135);  // whatever angleThrow says
  t->Throw(false);
  Ref<GameObject> g = t->lastGrenade();
  ASSERT_TRUE(g);
  EXPECT_NEAR(g->transform().eulerAngles().z, 135, 0.01f);
  frames(3);
  ASSERT_TRUE(g);
  Rigidbody2D* body = g->getComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->velocity().x, -1);
  EXPECT_GT(body->velocity().y, 1);

  // Without a grenade the throw is never stamped: one error, and no "throw" every frame.
  SmartEnemyGrounded* empty = walker({10, 0}, R"(, "walkSpeed": 0, "attackType": 2)",
                                     R"(, {"type": "EnemyThrowAttack", "throwAction": 1})");
  frames(1);
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(empty->Companion<EnemyThrowAttack>()->AllowAction());
    frames(1);
  }
  EXPECT_EQ(world.logCount("no grenade template"), 1);
}

TEST_F(Attacks, ABomberBlowsUpEvenWhenTheHeroLeftDuringTheBlink) {
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0, "attackType": 4)",
                                 R"(, {"type": "EnemyBomberAttack", "targetPlayer": ["Player"], "checkRadius": 1.5,
                                      "delayBlowUp": 1, "damageMax": 30, "damageRadius": 3,
                                      "enemyBomb": {"prefab": "prefabs/enemies/EnemyBomb"}})");
  frames(1);
  Ref<GameObject> self = e->gameObject();
  DamageCounter* t = target({1, 0});
  e->Companion<EnemyBomberAttack>()->Attack();
  frames(1);
  EXPECT_TRUE(e->Companion<EnemyBomberAttack>()->isBlowingUp);
  EXPECT_EQ(e->enemyState, ENEMYSTATE::IDLE);
  t->transform().setPosition({2.5f, 0});  // steps back, still within the blast
  seconds(0.9f);
  EXPECT_TRUE(self.get());
  seconds(0.2f);
  EXPECT_FALSE(self.get());
  EXPECT_EQ(t->total, 30);

  // Without a bomb it says so and stays disarmed.
  SmartEnemyGrounded* dud = walker({20, 0}, R"(, "walkSpeed": 0, "attackType": 4)",
                                   R"(, {"type": "EnemyBomberAttack", "targetPlayer": ["Player"]})");
  target({21, 0});
  frames(1);
  dud->Companion<EnemyBomberAttack>()->Attack();
  frames(10);  // its owner keeps arming it
  EXPECT_EQ(world.logCount("MUST PLACE THE EXPLOSION BOMB"), 1);
  EXPECT_FALSE(dud->Companion<EnemyBomberAttack>()->allowCheckTarget);
  EXPECT_FALSE(dud->Companion<EnemyBomberAttack>()->isBlowingUp);
}

TEST_F(Attacks, MinionsAreCalledAheadOnTheGroundAndOnlyActiveOnesCount) {
  hero({-40, 0});
  SmartEnemyGrounded* e = walker({0, 0}, R"(, "walkSpeed": 0, "attackType": 3)",
                                 R"(, {"type": "EnemyCallMinion", "layerAsGround": ["Ground"], "numberMinionMax": 2,
                                      "delayCallMin": 0, "delayCallMax": 0, "distanceMin": 1, "distanceMax": 3,
                                      "minion": {"prefab": "prefabs/enemies/fx/EnemyPoof"}})");
  frames(1);
  EnemyCallMinion* c = e->Companion<EnemyCallMinion>();
  ASSERT_NE(c, nullptr);
  c->CallMinion(false);  // facing left: between 3 and 1 to the left
  c->CallMinion(false);
  ASSERT_EQ(c->listEnemy.size(), 2u);
  for (const auto& m : c->listEnemy) {
    EXPECT_GE(m->transform().position().x, -3);
    EXPECT_LE(m->transform().position().x, -1);
    EXPECT_NEAR(m->transform().position().y, 0.1f, 1e-3);
  }
  EXPECT_EQ(c->numberEnemyLive(), 2);
  EXPECT_FALSE(c->CanCallMinion());
  c->listEnemy[0]->setActive(false);
  EXPECT_EQ(c->numberEnemyLive(), 1);
  EXPECT_TRUE(c->CanCallMinion());

  // With no ground ahead the call retries a few times, then gives up and can call again later.
  GameObject* edge = world.create("Void");
  (void)edge;
  c->layerAsGround = LayerMask::GetMask({"Platform"});
  c->CallMinion(true);
  EXPECT_TRUE(c->isSpawning);
  seconds(EnemyCallMinion::kRetryDelay * EnemyCallMinion::kMaxGroundTries + 0.2f);
  EXPECT_FALSE(c->isSpawning);
  EXPECT_EQ(world.logCount("no ground ahead"), 1);
  EXPECT_EQ(c->listEnemy.size(), 2u);
}

TEST(Launcher, FindsAnOnArcTargetInFewTrialsAndRefusesWhatItCannotSolve) {
  using L = SmartProjectileAttack;
  L::Aim aim;
  aim.type = L::ShootingType::FixedAngle;
  aim.start = {0, 0};
  aim.angle = 45;
  aim.stepForce = 0.5f;
  aim.gravityY = -9.81f;
  aim.sampleStep = 0.002f;
  // A point on the arc of force 6 at 45°, on its way down, 0.4 s in.
  const float v = 6 * std::cos(45 * kDeg2Rad), t = 0.7f;
  aim.target = {v * t, v * t - 0.5f * 9.81f * t * t};
  L::Solution s = L::Solve(aim);
  EXPECT_TRUE(s.found);
  EXPECT_NEAR(s.force, 6, 0.01f);
  EXPECT_LE(s.trials, 12);  // force 1, 1.5 ... 6, and the one that came no closer
  EXPECT_LT(s.miss, 0.05f);

  // A far target is followed over the whole long flight, however fine the sampling step.
  L::Aim far = aim;
  far.target = {30, 0};
  L::Solution f = L::Solve(far);
  EXPECT_TRUE(f.found) << f.force << " " << f.trials << " " << f.miss;
  EXPECT_NEAR(f.force, std::sqrt(9.81f * 30), 0.5f);

  // A fixed force searches the angle instead.
  aim.type = L::ShootingType::FixedForce;
  aim.force = 6;
  aim.angle = 20;
  aim.stepAngle = 1;
  s = L::Solve(aim);
  EXPECT_TRUE(s.found);
  EXPECT_NEAR(s.angle, 45, 1.01f);

  // No gravity pulling down, or no time step: nothing to solve, at once.
  for (float g : {0.0f, 9.81f}) {
    aim.gravityY = g;
    s = L::Solve(aim);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.trials, 0);
  }
  aim.gravityY = -9.81f;
  aim.sampleStep = 0;
  EXPECT_EQ(L::Solve(aim).trials, 0);

  // Straight up out of reach: the search stops at its caps and fires nothing.
  aim.sampleStep = 0.002f;
  aim.type = L::ShootingType::FixedAngle;
  aim.target = {1, 60};
  s = L::Solve(aim);
  EXPECT_FALSE(s.found);
  EXPECT_LE(s.trials, L::kMaxTrials);
}
