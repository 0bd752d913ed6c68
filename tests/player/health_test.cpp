// Damage, blinking, death, respawn, god mode, boosts, the trigger zones and the death events.
#include <climits>
#include <memory>
#include <string>

#include "PlayerWorld.h"
#include "common/ICanTakeDamage.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "host/analytics/MemoryAnalyticsSink.h"
#include "host/components/Physics2D.h"
#include "camera/CameraFollow.h"
#include "host/components/Rendering.h"
#include "common/SpawnSystemHelper.h"
#include "host/data/Resources.h"

using namespace host;
using namespace testlevel;

namespace {

// Keeps the number of hits and the last amount, so a test can tell both whether the player struck
// back and with how much damage. The other arguments are ignored.
struct Hurtable : Component, ICanTakeDamage {
  int hits = 0, last = 0;
  void TakeDamage(int damage, Vec2, GameObject*, Vec3) override {
    ++hits;
    last = damage;
  }
};

class HealthTest : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    auto sink = std::make_unique<MemoryAnalyticsSink>();
    // The raw pointer has to be taken before the move: install() receives the ownership and leaves
    // sink empty.
    events = sink.get();
    Analytics::install(std::move(sink));
  }
  void TearDown() override {
    // The sink is removed while the base fixture is still up; events must not be used from here
    // on.
    Analytics::install(nullptr);
    PlayerWorld::TearDown();
  }

  // A game manager in play, with enough stored coins for a continue when `canContinue`.
  GameManager* manager(bool canContinue) {
    // The balance decides where a first death leads in these tests: with 1000 coins the state
    // becomes Waiting, with 0 it goes straight to Dead.
    GlobalValue::SavedCoins(canContinue ? 1000 : 0);
    auto* gm = world.create("GameManager")->addComponent<GameManager>();
    gm->groundLayer = LayerMask::GetMask({"Ground", "Platform"});
    world.step(1);
    gm->StartGame();
    return gm;
  }
  // A trigger box with a tag, standing on its position.
  GameObject* zone(const char* name, const char* tag, Vec2 at, Vec2 size = {1, 2}) {
    GameObject* o = world.create(name);
    o->setLayer(LayerMask::NameToLayer("Trigger"));
    o->setTag(tag);
    o->transform().setPosition(at);
    // Inactive while the collider is set up, so the box comes into play with its final size,
    // offset and trigger flag rather than as a half-configured collider.
    o->setActive(false);
    auto* b = o->addComponent<BoxCollider2D>();
    b->setSize(size);
    // Raising the box by half its height puts its bottom edge on the position: the default size at
    // {3, -1} covers x 2.5 to 3.5 and y -1 to 1.
    b->setOffset({0, size.y / 2});
    b->setTrigger(true);
    o->setActive(true);
    return o;
  }
  GameObject* enemy(Vec2 at) {
    GameObject* o = world.create("Enemy");
    o->setLayer(LayerMask::NameToLayer("Enemies"));
    o->transform().setPosition(at);
    o->addComponent<Hurtable>();
    return o;
  }
  // Counts the blinks that start within `seconds`.
  int blinksWithin(Player* p, float seconds) {
    int n = 0;
    bool dark = false;
    // Half a second more than asked for is run, so a surplus blink would be counted too, and the
    // callers can check afterwards that blinking has ended. For 0.5 s that makes 30 + 30 = 60
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 60) + 30; ++i) {
      world.step(1);
      const bool nowDark = p->imageCharacterSprite->color == p->godBlinkColor;
      // Only the change from not dark to dark counts, so a blink that stays dark for several
      // frames adds one.
      n += nowDark && !dark;
      dark = nowDark;
    }
    return n;
  }

  MemoryAnalyticsSink* events = nullptr;
};

// Keeps the order of the parameters, so comparing the result with a list checks their sequence as
// well as their presence.
std::vector<std::string> names(const AnalyticsEvent& e) {
  std::vector<std::string> out;
  for (const auto& p : e.params) out.push_back(p.name);
  return out;
}

}  // namespace

TEST_F(HealthTest, AHitBlinksAndASecondHitInTheSameFrameIsIgnored) {
  ground(world);
  manager(true);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  frames(3);
  GameObject* e = enemy({2, 0});
  p->TakeDamage(10, {}, e, {});
  // No frame runs between the two hits, so only the blink started by the first can turn this one
  // away: 100 - 10 leaves 90, not 80.
  p->TakeDamage(10, {}, e, {});
  EXPECT_EQ(p->Health(), 90);
  EXPECT_TRUE(p->isBlinking);
  EXPECT_EQ(p->velocity.x, 0);  // a hit that starts a blink does not push
  // A frozen player can still be hurt once the blink is over.
  frames(40);
  p->Frozen(true);
  p->TakeDamage(10, {}, e, {});
  EXPECT_EQ(p->Health(), 80);
}

TEST_F(HealthTest, ALethalHitFromTheRightSendsTheBodyLeftAndHealthStopsAtZero) {
  ground(world);
  GameManager* gm = manager(true);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  gm->Player = p;
  frames(3);
  // The damage is far beyond the 100 health, which shows that the result is held at 0 instead of
  // going negative. The enemy at x = 2 is on the right, hence the push to -10.
  p->TakeDamage(INT_MAX, {}, enemy({2, 0}), {});
  EXPECT_EQ(p->Health(), 0);
  EXPECT_TRUE(p->isDead);
  EXPECT_FALSE(p->isPlaying());
  // Waiting, not Dead, because manager(true) stored enough coins for a continue.
  EXPECT_EQ(gm->State, GameState::Waiting);
  EXPECT_FLOAT_EQ(p->velocity.x, -10);
  EXPECT_FLOAT_EQ(p->velocity.y, 0);

  const AnalyticsEvent* e = events->last("GameOver");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(names(*e), (std::vector<std::string>{"level", "reason", "version", "region", "local_time"}));
  EXPECT_EQ(std::get<std::string>(*e->find("reason")), "health_0");
}

// The product is cut to a whole number: 0.5 s gives 2.5 and so 2 blinks, 1.5 s gives 7.5 and so 7,
// and 7 s gives 35.
TEST_F(HealthTest, BlinkCountsAreTheTimeTimesFive) {
  ground(world);
  manager(true);
  struct Case {
    float seconds;
    int blinks;
    bool god;
  };
  for (Case k : {Case{0.5f, 2, false}, Case{1.5f, 7, false}, Case{7, 35, true}}) {
    SCOPED_TRACE(k.seconds);
    // Both durations get the same value, so one player setup serves the hit cases and the god mode
    // case.
    Player* p = spawn({0, 0}, R"("maxHealth": 100, "rateGetDmg": )" + std::to_string(k.seconds) +
                                  R"(, "godTimer": )" + std::to_string(k.seconds));
    frames(2);
    if (k.god)
      p->InitGodmode();
    else
      p->TakeDamage(1, {}, nullptr, {});
    EXPECT_EQ(blinksWithin(p, k.seconds), k.blinks);
    EXPECT_FALSE(p->isBlinking);
    EXPECT_FALSE(p->GodMode);
    EXPECT_EQ(p->imageCharacterSprite->color, Color::white());
    world.engine().destroy(p->gameObject());
    // One frame after the destroy calls, so that the next case does not start with the old player
    // still around.
    frame();
  }
}

TEST_F(HealthTest, GodModeBlocksDamageAndPushesButNotSpringsHurtsEnemiesAtItsRateAndDoesNotExtend) {
  ground(world);
  manager(true);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  world.stepSeconds(0.6f);  // contact hits come at most every godDamageRate from the clock's start
  p->InitGodmode();
  GameObject* e = enemy({1, 0});
  p->TakeDamage(30, {}, e, {});
  p->TakeDamage(30, {}, e, {});  // within godDamageRate: no second contact hit
  p->TakeDamage(30, {}, nullptr, {});  // an instigator that is gone: nothing at all
  EXPECT_EQ(p->Health(), 100);
  EXPECT_EQ(e->getComponent<Hurtable>()->hits, 1);
  // The contact hit deals its own 50, not the 30 that the enemy tried to inflict.
  EXPECT_EQ(e->getComponent<Hurtable>()->last, 50);
  world.stepSeconds(0.6f);
  p->TakeDamage(30, {}, e, {});
  EXPECT_EQ(e->getComponent<Hurtable>()->hits, 2);

  // The second argument tells a spring from an ordinary push: in god mode the push is dropped,
  // while the spring below still sets the vertical speed.
  p->SetForce({5, 5}, false);
  EXPECT_NE(p->velocity.x, 5);
  p->SetForce({0, 12}, true);
  EXPECT_FLOAT_EQ(p->velocity.y, 12);

  world.stepSeconds(3);
  p->InitGodmode();  // a second pick-up at 3.6 s changes nothing
  // Now 7.1 s after the first InitGodmode() and 3.5 s after the second. Had the second call
  // restarted the timer, god mode would still be on.
  world.stepSeconds(3.5f);
  EXPECT_FALSE(p->GodMode);
}

TEST_F(HealthTest, OverlappingSpeedBoostsEndWhenTheFirstEnds) {
  ground(world);
  Player* p = spawn({0, 0});
  p->SpeedBoost(2, 1, false);
  world.stepSeconds(0.5f);
  p->SpeedBoost(3, 1, false);
  // The new factor replaces the old one; the two are not multiplied to 6.
  EXPECT_FLOAT_EQ(p->mulSpeedc, 3);
  // At 1.05 s the first boost has run out while the second would last until 1.5 s. The end of the
  // first resets the factor all the same.
  world.stepSeconds(0.55f);
  EXPECT_FLOAT_EQ(p->mulSpeedc, 1);
}

TEST_F(HealthTest, ACheckpointStoresTheGroundBelowItOrItsOwnPositionHighAboveEverything) {
  ground(world, -50, 50);
  GameManager* gm = manager(true);
  struct Case {
    Vec2 at, stored;
  };
  for (Case k : {Case{{5, 3}, {5, 0}}, Case{{20, 150}, {20, 150}}}) {
    GameObject* cp = zone("Checkpoint", "Checkpoint", k.at);
    // Half a unit above the zone's bottom edge, so the player starts inside the trigger and needs
    // no walk to reach it.
    Player* p = spawn(k.at + Vec2{0, 0.5f});
    p->velocity = {};
    world.step(2);
    EXPECT_FLOAT_EQ(gm->currentCheckpoint.x, k.stored.x);
    // In the first case the checkpoint hangs at y = 3 and the ground's 0 is stored; at y = 150 the
    // ground is too far below, so 150 itself is kept.
    EXPECT_NEAR(gm->currentCheckpoint.y, k.stored.y, 1e-4);
    world.engine().destroy(p->gameObject());
    world.engine().destroy(cp);
    frame();
  }
}

TEST_F(HealthTest, AContinueBringsThePlayerBackBlinkingAndADeadZoneRightAfterEndsThatLife) {
  ground(world, -50, 50);
  GameManager* gm = manager(true);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  gm->Player = p;
  frames(3);
  // Set by hand, since no checkpoint zone was touched in this test.
  gm->currentCheckpoint = {0, 0};
  p->TakeDamage(1000, {}, nullptr, {});
  ASSERT_EQ(gm->State, GameState::Waiting);
  frames(10);
  EXPECT_TRUE(p->isDead);

  gm->Continue();
  EXPECT_FALSE(p->isDead);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->Health(), 100);
  EXPECT_TRUE(p->isBlinking);
  // Within the 1.5 s after the continue the player walks into a dead zone.
  GameObject* water = zone("Water", "DeadZone", {3, -1});
  // Placed straight into the zone, whose box reaches from y = -1 to 1 and so rises above the
  // ground.
  p->transform().setPosition(Vec2{3, 0});
  world.step(3);
  EXPECT_TRUE(p->isDead);
  EXPECT_EQ(gm->State, GameState::Waiting);  // a new offer for the new death
  // Longer than the 1.5 s of the continue, so anything it left to run later has had its chance to
  // revive the player.
  world.stepSeconds(2);
  EXPECT_EQ(gm->State, GameState::Waiting);  // the first continue did not set play back
  EXPECT_TRUE(p->isDead);
  EXPECT_FALSE(p->isPlaying());

  const AnalyticsEvent* e = events->last("GameOver");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(names(*e), (std::vector<std::string>{"level", "reason", "collision", "version", "region", "local_time"}));
  EXPECT_EQ(std::get<std::string>(*e->find("reason")), "DeadZone");
  EXPECT_EQ(std::get<std::string>(*e->find("collision")), "Water");
  (void)water;
}

TEST_F(HealthTest, AFallOutOfTheLevelIsLoggedOncePerDeathAndOnlyInPlay) {
  GameManager* gm = manager(false);
  gm->State = GameState::Menu;  // not started yet: a fall is no death and logs nothing
  GameObject* cam = world.create("Main Camera");
  cam->addComponent<Camera>()->orthographicSize = 3;
  auto* follow = cam->addComponent<CameraFollow>();
  follow->limitLeft = -50;
  follow->limitRight = 50;
  follow->limitDown = -5;
  follow->limitUp = 50;
  Player* p = spawn({0, 0});
  gm->Player = p;
  world.stepSeconds(1);
  EXPECT_EQ(events->count("GameOver"), 0);
  gm->State = GameState::Playing;
  world.stepSeconds(1);
  EXPECT_EQ(gm->State, GameState::Dead);
  // The player stays below the limit for many frames of that second, yet the death is logged once.
  ASSERT_EQ(events->count("GameOver"), 1);
  const AnalyticsEvent* e = events->last("GameOver");
  EXPECT_EQ(names(*e), (std::vector<std::string>{"level", "reason", "pos", "version", "region", "local_time"}));
  EXPECT_EQ(std::get<std::string>(*e->find("reason")), "fallSceneOut");
  // The player fell at x = 0; -0.35 is the left edge of a box 0.7 wide, not its centre.
  EXPECT_NEAR(std::get<double>(*e->find("pos")), -0.35, 1e-3);
  EXPECT_TRUE(p->isDead);
}

TEST_F(HealthTest, ADeathWhilePausedCountsAndNothingBringsTheDeadBackButARespawn) {
  ground(world);
  auto* level = world.create("LevelMapType")->addComponent<LevelMapType>();
  level->controllerType = LevelMapType::CONTROLLER::RUNNER;
  // The level object gets its controller type and a frame before the player is spawned, so the
  // player finds a runner level when it starts.
  world.step(1);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  frames(2);
  ASSERT_TRUE(p->forceRunning);
  p->PausePlayer(true);
  p->Kill();
  EXPECT_TRUE(p->isDead);
  EXPECT_FALSE(p->forceRunning);
  // Ending the pause must not undo the death that happened during it.
  p->PausePlayer(false);
  EXPECT_FALSE(p->isPlaying());
  p->RespawnAt({1, 0});
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->forceRunning);  // runner levels keep running after a continue
  EXPECT_EQ(p->Health(), 100);
}

TEST_F(HealthTest, HitsAreRefusedOutOfPlayAndDuringAnOverObjectDashAndAShortBlinkStillPushes) {
  ground(world);
  manager(true);
  struct Case {
    const char* what;
    std::string extra;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*prepare)(Player*);
    int health;
    float pushX;
  };
  const Case cases[] = {
      {"not playing", "", [](Player* p) { p->PausePlayer(true); }, 100, 0},
      {"over-object dash", "", [](Player* p) { p->Dogge(false); }, 100, 0},
      {"hit-object dash", R"(, "doggeType": 1)", [](Player* p) { p->Dogge(false); }, 90, 0},
      {"a blink too short to count", R"(, "rateGetDmg": 0.1)", [](Player*) {}, 90, -10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Player* p = spawn({0, 0}, R"("maxHealth": 100)" + k.extra);
    frames(3);
    // Run in the same frame as the hit, so that the pause or dash is still in force when the
    // damage arrives.
    k.prepare(p);
    GameObject* e = enemy({2, 0});
    p->TakeDamage(10, {}, e, {});
    EXPECT_EQ(p->Health(), k.health);
    // A pushX of 0 means the push is not checked, not that the speed must be 0. In the last case
    // 0.1 s times five is 0.5, cut to 0 blinks, so the hit pushes to -10 instead of blinking.
    if (k.pushX != 0) {
      EXPECT_FLOAT_EQ(p->velocity.x, k.pushX);
      EXPECT_FALSE(p->isBlinking);
    }
    world.engine().destroy(p->gameObject());
    world.engine().destroy(e);
    frames(30);
  }
}

TEST_F(HealthTest, AHurtEffectGoesToTheInstigatorWhenTheHitHasNoPoint) {
  ground(world);
  manager(true);
  GameObject* dust = Resources::loadTemplate("prefabs/fx/JumpDust");
  ASSERT_NE(dust, nullptr);
  auto* pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>();
  // The two lists go together by index: two copies of the dust are prepared.
  pool->objectsToPreload = {dust};
  pool->objectsToPreloadTimes = {2};
  Player* p = spawn({0, 0}, R"("maxHealth": 100, "HurtEffect": {"prefab": "prefabs/fx/JumpDust"})");
  frames(3);
  p->TakeDamage(10, {}, enemy({2, 1}), {});
  int placed = 0;
  // The pool files its copies under the id of their template, and idle copies are inactive, so
  // active ones are those placed by the hit.
  for (auto& c : pool->instantiatedObjects[dust->instanceId()])
    if (c->activeSelf()) {
      ++placed;
      EXPECT_EQ(Vec2(c->transform().position()), (Vec2{2, 1}));
    }
  EXPECT_EQ(placed, 1);
}

TEST_F(HealthTest, ATeleportHidesThePlayerAtTheDestinationThenFadesInBeforeItCanMove) {
  ground(world, -50, 50);
  Player* p = spawn({0, 0});
  frames(3);
  p->Teleport({10, 0, 0}, 1);
  EXPECT_FALSE(p->isPlaying());
  world.stepSeconds(0.4f);  // faded out in a third of a second
  EXPECT_FLOAT_EQ(x(p), 10);
  EXPECT_EQ(p->imageCharacterSprite->color.a, 0);
  // 1.4 s in: a third of a second of fading out plus the 1 s wait make about 1.33 s, so the
  // fade-in has only begun and the player is still held.
  world.stepSeconds(1);
  EXPECT_FALSE(p->isPlaying());
  world.stepSeconds(0.5f);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->imageCharacterSprite->color, Color::white());
}

// The bought shield takes its points off every hit, but a hit always costs at least 1.
TEST_F(HealthTest, TheShieldTakesItsPowerOffEveryHitButNeverTheWholeHit) {
  ground(world);
  manager(true);
  GlobalValue::UpgradeItemPower("shield", 2.0f);
  Player* p = spawn({0, 0}, R"("maxHealth": 100)");
  frames(3);
  p->TakeDamage(30, {}, enemy({2, 0}), {});
  EXPECT_EQ(p->Health(), 72);
  frames(40);  // past the blink
  p->TakeDamage(1, {}, enemy({2, 0}), {});
  EXPECT_EQ(p->Health(), 71);
}
