// The first boss (the shipped prefab) and its attack order: health and bars, the blink, what it
// does while the player stays away, deaths in the middle of attacks, the finale, and the pacing
// of the order.
#include <cmath>
#include <functional>
#include <numbers>

#include "BossWorld.h"
#include "bosses/BOSS_1.h"
#include "bosses/Boss1AttackOrder.h"
#include "bosses/BossHealthbar.h"
#include "bosses/BossStart.h"
#include "enemies/HealthBarEnemyNew.h"
#include "host/components/Rendering.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace bosstest {
namespace {

constexpr float kBossX = 10;

// The boss stands while it punches: tests of the attacks keep it from punching the hero beside it.
void noPunch(BOSS_1& b) { b.punchType = BOSS_1::PUNCHTYPE::None; }

class Boss1Test : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    ground();
    hero({kBossX - 4, 0});
    world.fromJson(R"({"name": "FlyPoints", "components": [{"type": "PointGroup",
        "points": [[6, 4], [10, 5], [14, 4], [12, 5]]}]})");
    world.fromJson(R"({"name": "TeleportPoints", "components": [{"type": "PointGroup",
        "points": [[4, 0], [10, 0], [16, 0]]}]})");
  }

  // The shipped boss at kBossX, tuned by `tune` before its start, and the screen bar of the
  // level interface.
  BOSS_1* makeBoss(const std::function<void(BOSS_1&)>& tune = {}) {
    world.fromJson(R"({"name": "BossBar", "components": [{"type": "CanvasGroup"},
        {"type": "BossHealthbar", "forceGroundSprite": {"object": "Fill"}}], "children": [{"name": "Fill"}]})");
    bar = BossHealthbar::Instance.get();
    host::GameObject* templ = host::Resources::loadTemplate("prefabs/bosses/Boss1");
    EXPECT_NE(templ, nullptr);
    host::GameObject* o = world.engine().instantiate(*templ, {kBossX, 0, 0}, host::Quat{});
    boss = o->getComponent<BOSS_1>();
    order = o->getComponent<Boss1AttackOrder>();
    if (tune) tune(*boss);
    world.step(1);
    return boss;
  }

  // The cycle of one step: `attacks` after a pause of [min, max].
  void cycle(std::vector<Attacks> attacks, float min = 0, float max = 0) {
    order->attackOrders = {AttackOrder{min, max, std::move(attacks)}};
  }

  // Plays the fight and waits out the show-up.
  void fight() {
    boss->Play();
    seconds(1.1f);
  }

  // Steps until `done` holds, at most `limit` seconds; false when it never did.
  template <class F>
  bool until(F done, float limit = 20) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  BOSS_1* boss = nullptr;
  Boss1AttackOrder* order = nullptr;
  BossHealthbar* bar = nullptr;
};

TEST_F(Boss1Test, TenHitsOfFiftyKillAtTheTenthAndTheScreenBarFollows) {
  makeBoss([](BOSS_1& b) { b.deadBehavior = BOSS_1::DEAD_BEHAIVIOR::None; });
  cycle({Attacks::None}, 5, 5);
  EXPECT_TRUE(std::isnan(bar->shownRatio())) << "hidden until the fight starts";
  fight();
  ASSERT_EQ(bar, BossHealthbar::Instance.get());
  EXPECT_DOUBLE_EQ(bar->shownRatio(), 1.0);
  for (int i = 1; i <= 9; ++i) boss->TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss->currentHealth, 50);
  EXPECT_FALSE(boss->isDead);
  EXPECT_NEAR(bar->shownRatio(), 0.1, 1e-6);
  boss->TakeDamage(50, {}, nullptr, {});
  EXPECT_TRUE(boss->isDead);
  EXPECT_TRUE(std::isnan(bar->shownRatio())) << "the bar goes at 0";
}

TEST_F(Boss1Test, ASuperEnemyUsesTheFloatingBarAsAShareAndLeavesTheScreenBarAlone) {
  makeBoss([](BOSS_1& b) { b.bossType = BOSS_1::BOSSTYPE::SUPER_ENEMY; });
  cycle({Attacks::None}, 5, 5);
  fight();
  boss->TakeDamage(50, {}, nullptr, {});
  std::vector<HealthBarEnemyNew*> bars;
  world.engine().findObjectsOfType(bars);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_NEAR(bars[0]->value(), 0.9f, 1e-6);
  EXPECT_TRUE(std::isnan(bar->shownRatio())) << "never shown";
}

TEST_F(Boss1Test, HitsBeforeThePlayWhileTeleportingOrPreparingADiveAreIgnored) {
  makeBoss();
  cycle({Attacks::Disappear}, 0, 0);
  boss->TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss->currentHealth, 500) << "before Play";
  fight();
  ASSERT_TRUE(until([&] { return boss->disapearing; }));
  boss->TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss->currentHealth, 500) << "while teleporting";
  ASSERT_TRUE(until([&] { return !boss->disapearing; }));
  cycle({Attacks::FlyingAttack}, 0, 0);
  ASSERT_TRUE(until([&] { return boss->isFlyingAttackPrepare; }));
  boss->TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss->currentHealth, 500) << "while preparing the dive";
}

TEST_F(Boss1Test, BlinksThreeTimesOverOnePointTwoSecondsAndNotAtAllWhenShort) {
  const struct {
    float blinking;
    int blinks;
  } cases[] = {{1.5f, 3}, {0.3f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blinking);
    makeBoss([&](BOSS_1& b) { b.blinking = c.blinking; });
    cycle({Attacks::None}, 50, 50);
    fight();
    host::SpriteRenderer* look = boss->getComponent<host::SpriteRenderer>();
    boss->TakeDamage(10, {}, nullptr, {});
    int blinks = 0, lastWhiteFrame = -1;
    bool white = false;
    for (int f = 0; f < 120; ++f) {
      if (look->flashWhite && !white) ++blinks;
      if (look->flashWhite) lastWhiteFrame = f;
      white = look->flashWhite;
      frames(1);
    }
    EXPECT_EQ(blinks, c.blinks);
    if (c.blinks) EXPECT_NEAR(lastWhiteFrame, 60, 2) << "the last white ends 1.2 s after the hit";
    EXPECT_FALSE(boss->isBlinking);
    world.engine().destroy(boss->gameObject());
    world.engine().destroy(BossHealthbar::Instance->gameObject());
    frames(1);
  }
}

TEST_F(Boss1Test, APlayerOutOfTheLookAheadFacesOnlyTheWalk) {
  makeBoss();
  player->transform().setPosition({kBossX + 40, 0, 0});
  fight();  // the prefab's own cycle of all ten attacks
  int busy = 0;
  for (int f = 0; f < 30 * 60; ++f) {
    busy |= boss->busyMask();
    frames(1);
  }
  EXPECT_EQ(busy, 0);
  EXPECT_EQ(world.logCount("boss attack"), 0);
  EXPECT_EQ(order->waitingOn(), Attacks::None);
}

TEST_F(Boss1Test, ADeathInTheMiddleOfAnAttackClearsEveryBusyFlagAtOnce) {
  // Disappear takes no damage: it cannot be cut short by a death.
  const Attacks attacks[] = {Attacks::ThrowStone,       Attacks::SpeedAttack,  Attacks::SuperAttack,
                             Attacks::FallingObjAttack, Attacks::FlyingAttack, Attacks::FlyingThrow,
                             Attacks::FlyingSpreadBullet, Attacks::TornadoAttack, Attacks::Boomerang};
  for (Attacks a : attacks) {
    SCOPED_TRACE(AttackName(a));
    makeBoss([](BOSS_1& b) {
      b.deadBehavior = BOSS_1::DEAD_BEHAIVIOR::None;
      b.punchType = BOSS_1::PUNCHTYPE::None;
    });
    cycle({a}, 0, 0);
    fight();
    ASSERT_TRUE(until([&] { return order->waitingOn() == a; }));
    frames(20);
    if (a != Attacks::ThrowStone) ASSERT_NE(boss->busyMask(), 0);
    boss->TakeDamage(1000, {}, nullptr, {});
    frames(1);
    EXPECT_EQ(boss->busyMask(), 0);
    EXPECT_FALSE(boss->isFlyingAttackPrepare);
    EXPECT_FALSE(boss->TA_allowSpawn);
    EXPECT_FALSE(boss->_BA_bullet);
    world.engine().destroy(boss->gameObject());
    world.engine().destroy(BossHealthbar::Instance->gameObject());
    frames(1);
  }
}

TEST_F(Boss1Test, TheFinaleSetsTheStarsClearsTheShotsSparesThePlayerAndFinishesAtFourAndAHalfSeconds) {
  makeBoss(noPunch);
  cycle({Attacks::ThrowStone}, 0, 0);
  fight();
  ASSERT_TRUE(until([&] { return liveBossShots() > 0; }));
  boss->TakeDamage(1000, {}, nullptr, {});
  const double lethal = host::Time::time();
  frames(1);
  EXPECT_EQ(liveBossShots(), 0);
  EXPECT_EQ(boss->WatchState(), double(BOSS_1::WatchState::Finale));
  const int health = player->Health();
  player->TakeDamage(30, {}, nullptr, {});
  EXPECT_EQ(player->Health(), health) << "unhurt from the lethal hit on";
  ASSERT_TRUE(until([&] { return gm->State == GameState::Finish; }, 6));
  EXPECT_NEAR(host::Time::time() - lethal, 4.5, 0.05);
  EXPECT_EQ(gm->MissionStarCollected, 3);
  EXPECT_EQ(world.logCount("boss finale"), 1);
  EXPECT_FALSE(boss->gameObject()->activeSelf());
}

TEST_F(Boss1Test, ABossKilledDuringTheContinueOfferRunsItsFinaleAfterTheContinueOnly) {
  makeBoss();
  cycle({Attacks::None}, 50, 50);
  fight();
  gm->State = GameState::Waiting;  // the player died; a dart still flies
  boss->TakeDamage(1000, {}, nullptr, {});
  seconds(6);
  EXPECT_EQ(gm->State, GameState::Waiting);
  EXPECT_EQ(world.logCount("boss finale"), 0);
  gm->State = GameState::Playing;  // continued
  const double resumed = host::Time::time();
  ASSERT_TRUE(until([&] { return gm->State == GameState::Finish; }, 6));
  EXPECT_NEAR(host::Time::time() - resumed, 4.5, 0.05);
}

TEST_F(Boss1Test, ABossKilledBeforeAFinalGameOverNeverRunsItsFinale) {
  makeBoss();
  cycle({Attacks::None}, 50, 50);
  fight();
  gm->State = GameState::Waiting;
  boss->TakeDamage(1000, {}, nullptr, {});
  frames(10);
  gm->Broadcast(&IListener::IGameOver);
  gm->State = GameState::Playing;  // whatever comes after, the finale is gone
  seconds(6);
  EXPECT_NE(gm->State, GameState::Finish);
  EXPECT_EQ(world.logCount("boss finale"), 0);
}

TEST_F(Boss1Test, TheBoomerangFliesEightUnitsOutAndBackInAboutOnePointZeroFiveSeconds) {
  makeBoss(noPunch);
  cycle({Attacks::Boomerang}, 0, 0);
  fight();
  ASSERT_TRUE(until([&] { return bool(boss->_BA_bullet); }, 5));
  const float startX = boss->_BA_bullet->transform().position().x;
  const double thrown = host::Time::time();
  float farthest = 0;
  while (boss->_BA_bullet && host::Time::time() - thrown < 5) {
    farthest = std::max(farthest, std::fabs(boss->_BA_bullet->transform().position().x - startX));
    frames(1);
  }
  EXPECT_NEAR(host::Time::time() - thrown, std::numbers::pi / 3, 0.05);
  EXPECT_NEAR(farthest, 8, 0.05);
  EXPECT_FALSE(boss->isBoomerangeAttacking);
}

TEST_F(Boss1Test, TheTornadoAndBoomerangWaitsGiveUpAfterTwoSecondsWithoutTheirAnimationEvents) {
  const struct {
    Attacks attack;
    float endsBy;  // s: the 2 s wait, and what follows it
  } cases[] = {{Attacks::TornadoAttack, 2 + 1 + 1}, {Attacks::Boomerang, 2 + 1.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(AttackName(c.attack));
    makeBoss(noPunch);
    boss->getComponent<host::AnimatorComponent>()->setEnabled(false);
    cycle({c.attack}, 0, 0);
    boss->Play();
    ASSERT_TRUE(until([&] { return boss->busyMask() != 0; }, 3));
    const double began = host::Time::time();
    order->attackOrders[0].attackRandomList = {Attacks::None};
    ASSERT_TRUE(until([&] { return boss->busyMask() == 0; }, 8));
    EXPECT_NEAR(host::Time::time() - began, c.endsBy, 0.1);
    world.engine().destroy(boss->gameObject());
    world.engine().destroy(BossHealthbar::Instance->gameObject());
    frames(1);
  }
}

TEST_F(Boss1Test, MissingPointsEndTheirAttackAtOnceWithOneWarningAndTheFightGoesOn) {
  makeBoss([](BOSS_1& b) {
    b.disappearPointGroup = "Nowhere";
    b.punchType = BOSS_1::PUNCHTYPE::None;
  });
  cycle({Attacks::Disappear}, 0, 0);
  fight();
  seconds(3);
  EXPECT_EQ(boss->busyMask(), 0);
  EXPECT_GE(world.logCount("boss attack Disappear"), 3) << "the order goes on";
  EXPECT_EQ(world.logCount("'Nowhere' is not in the level"), 1);
  EXPECT_EQ(world.logCount("Disappear is skipped"), 1);
}

TEST_F(Boss1Test, AnOrderOfNoneOnlyPausesEvenWithoutDelays) {
  makeBoss(noPunch);
  cycle({Attacks::None}, 0, 0);
  fight();
  seconds(10);  // a loop that did not wait a frame would never come back
  EXPECT_EQ(world.logCount("boss attack"), 0);
  EXPECT_EQ(boss->busyMask(), 0);
}

TEST_F(Boss1Test, EmptyOrdersAndEmptyListsIdleWithOneLogLine) {
  makeBoss(noPunch);
  order->attackOrders.clear();
  fight();
  order->Play();
  seconds(2);
  EXPECT_EQ(world.logCount("no attack steps"), 1);
  cycle({}, 0, 0);
  order->Play();
  seconds(2);
  EXPECT_EQ(world.logCount("has no attacks"), 1);
  EXPECT_EQ(world.logCount("boss attack"), 0);
}

TEST_F(Boss1Test, ADrawPicksEachCandidateUniformly) {
  host::Random::seed(1);
  const AttackOrder step{0, 0, {Attacks::ThrowStone, Attacks::ThrowStone, Attacks::SuperAttack}};
  int super = 0;
  for (int i = 0; i < 3000; ++i) super += Boss1AttackOrder::Draw(step) == Attacks::SuperAttack;
  EXPECT_NEAR(super / 3000.0, 1.0 / 3, 0.03);
}

TEST_F(Boss1Test, WithoutDelaysTheAttackStartsInTheFirstFrameThePlayerIsInRange) {
  makeBoss(noPunch);
  cycle({Attacks::SpeedAttack}, 0, 0);
  player->transform().setPosition({kBossX + 40, 0, 0});
  fight();
  frames(30);
  EXPECT_EQ(boss->busyMask(), 0);
  player->transform().setPosition({kBossX + 8, 0, 0});
  int waited = 0;
  while (!boss->isAttackSpeed && waited < 10) {
    frames(1);
    ++waited;
  }
  EXPECT_LE(waited, 2) << "the look-ahead sees the player in the next step, the order starts in it";
  EXPECT_FALSE(boss->isMeleeAttacking);
}

TEST_F(Boss1Test, AGameNotBeingPlayedHoldsTheOrderWithThePlayerInRange) {
  makeBoss(noPunch);
  cycle({Attacks::SpeedAttack}, 0.5f, 0.5f);
  fight();
  ASSERT_TRUE(boss->isPlayerInRange);
  gm->State = GameState::Waiting;
  seconds(3);
  EXPECT_FALSE(boss->isAttackSpeed);
  EXPECT_EQ(world.logCount("boss attack"), 0);
  gm->State = GameState::Playing;
  ASSERT_TRUE(until([&] { return boss->isAttackSpeed; }, 0.1f)) << "started at once, no new pause";
}

TEST_F(Boss1Test, TheArenaTriggerStartsTheNamedBossOrTheOnlyOneOnTheHerosFirstEntry) {
  for (const char* name : {"", "Boss1(Clone)"}) {
    SCOPED_TRACE(name);
    makeBoss();
    boss->gameObject()->setName("Boss1(Clone)");
    host::GameObject* start = spawnPrefab("prefabs/bosses/BossStart", {kBossX - 12, 0});
    start->getComponent<BossStart>()->boss = name;
    frames(5);
    EXPECT_FALSE(boss->isPlaying) << "the hero is not in it yet";
    player->transform().setPosition({kBossX - 11.5f, 0, 0});
    frames(5);
    EXPECT_TRUE(boss->isPlaying);
    world.engine().destroy(boss->gameObject());
    world.engine().destroy(start);
    world.engine().destroy(BossHealthbar::Instance->gameObject());
    player->transform().setPosition({kBossX - 4, 0, 0});
    frames(1);
  }
}

TEST(AttackOrderText, ReadsTheCycleAndLeavesOutWhatItCannotRead) {
  std::vector<std::string> problems;
  const auto steps = ParseAttackOrderText(
      "1-2:ThrowStone|SuperAttack; 0-0.5:None;; 3-1:Boomerang; 1-2:Fireball; 0.5-1 : Disappear ", problems);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].delayMin, 1);
  EXPECT_EQ(steps[0].delayMax, 2);
  EXPECT_EQ(steps[0].attackRandomList, (std::vector<Attacks>{Attacks::ThrowStone, Attacks::SuperAttack}));
  EXPECT_EQ(steps[1].attackRandomList, std::vector<Attacks>{Attacks::None});
  EXPECT_EQ(steps[2].attackRandomList, std::vector<Attacks>{Attacks::Disappear});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("shorter"), std::string::npos);
  EXPECT_NE(problems[1].find("'Fireball' is no attack"), std::string::npos);
}

}  // namespace
}  // namespace bosstest
