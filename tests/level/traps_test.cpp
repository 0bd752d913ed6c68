// Traps and hazards: lasers, spike blocks, spear traps and path movers, flame vents, mines, fire
// spirits, hanging weights, breakable rocks and turrets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/Projectile.h"
#include "common/HitSource.h"
#include "common/ICanTakeDamage.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "level/DetectMonsterFalling.h"
#include "level/FireEvil.h"
#include "level/FlameFire.h"
#include "level/LaserObstacle.h"
#include "level/LevelWorld.h"
#include "level/Miner.h"
#include "level/PathedProjectile.h"
#include "level/PathedProjectileSpawner.h"
#include "level/SimplePathedMoving.h"
#include "level/SmartDamageObject.h"
#include "level/SpearTrap.h"
#include "level/StandFallingSpikedObject.h"

using namespace host;
using leveltest::LevelWorld;

namespace traptest {

std::string at(Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }

GameObject* wall(LevelWorld& world, Vec2 p, Vec2 size, const char* layer = "Ground") {
  return world.fromJson(std::string(R"({"name": "Wall", "layer": ")") + layer + R"(", "position": )" + at(p) +
                        R"(, "components": [{"type": "BoxCollider2D", "size": )" + at(size) + "}]}");
}

float segmentLength(const std::vector<Vec3>& beam, size_t i) { return (beam[i + 1] - beam[i]).length(); }

const char* kSpark = R"({"name": "Spark", "components": [{"type": "SpriteRenderer"}]})";

// ------------------------------------------------------------------------------ laser

TEST(Laser, AReflectingBeamEndsAtItsLengthOrAfterItsLastMirror) {
  LevelWorld world;
  GameObject* spark = world.templateFrom(kSpark);
  // Pointing right (turned -90 degrees): into the open, then between two mirrors 4 apart.
  auto laser = [&](Vec2 p) {
    GameObject* o = world.fromJson(R"({"name": "Laser", "position": )" + at(p) + R"(, "rotation": [0, 0, -90],
        "components": [{"type": "LaserObstacle", "laserType": 1, "reflectLayer": ["Ground"]}]})");
    auto* l = o->getComponent<LaserObstacle>();
    l->laserContactFX = spark;
    return l;
  };
  LaserObstacle* open = laser({0, 20});
  wall(world, {50, 30}, {1, 10});
  wall(world, {52, 30}, {1, 10});
  LaserObstacle* mirrors = laser({51, 30});
  world.step(2);

  ASSERT_EQ(open->Beam().size(), 2u);
  EXPECT_NEAR(segmentLength(open->Beam(), 0), 30, 1e-3);
  ASSERT_EQ(open->ContactEffects().size(), 3u);
  EXPECT_FALSE(open->ContactEffects()[0]->activeSelf());

  // Three hits use 1.5 units of 30: the beam stops at the third mirror all the same.
  ASSERT_EQ(mirrors->Beam().size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(std::fabs(mirrors->Beam()[i].x - 51), 0.5f, 0.05f) << i;
  for (const auto& fx : mirrors->ContactEffects()) EXPECT_TRUE(fx->activeSelf());

  // No reflections asked for still makes one segment and one effect.
  open->numberReflect = 0;
  EXPECT_EQ(open->ContactEffects().size(), 3u);
}

TEST(Laser, AStraightBeamHurtsThePlayerInItAsOftenAsItsBlinkAllowsAndPassesTriggers) {
  LevelWorld world;
  Player* p = world.spawnPlayer({5, 0});
  // A trigger zone across the beam does not stop it.
  world.fromJson(R"({"name": "Zone", "layer": "Trigger", "position": [3, 0.7],
      "components": [{"type": "BoxCollider2D", "size": [0.5, 3], "isTrigger": true}]})");
  auto* l = world.fromJson(R"({"name": "Laser", "components": [{"type": "LaserObstacle", "damage": 5,
      "points": [[0, 0.7], [10, 0.7]]}]})")->getComponent<LaserObstacle>();
  int hits = 0, last = p->Health();
  for (int f = 0; f < 120; ++f) {
    world.step(1);
    if (p->Health() < last) ++hits;
    last = p->Health();
  }
  EXPECT_NEAR(l->Beam().back().x, 5 - 0.35f, 0.05f);
  EXPECT_EQ(p->hurtBy(), "Laser");
  // Two seconds in a beam with half a second of blinking after each hit.
  EXPECT_GE(hits, 3);
  EXPECT_LE(hits, 5);
}

// ------------------------------------------------------------------------------ spike block

const char* kBlock = R"({"name": "Block", "layer": "Platform", "position": %POS%, "components": [
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "StandFallingSpikedObject", "passengerMask": ["Player"], "speed": 8 %EXTRA%}],
    "children": [{"name": "Spikes", "layer": "Trigger", "components": [
      {"type": "BoxCollider2D", "size": [1, 0.3], "offset": [0, -0.6], "isTrigger": true}]}]})";

StandFallingSpikedObject* block(LevelWorld& world, Vec2 p, const std::string& extra = "") {
  std::string json = kBlock;
  json.replace(json.find("%POS%"), 5, at(p));
  json.replace(json.find("%EXTRA%"), 7, extra);
  return world.fromJson(json)->getComponent<StandFallingSpikedObject>();
}

TEST(SpikeBlock, TheStopMovingEventHoldsItsCountdownAndItsFall) {
  LevelWorld world;
  StandFallingSpikedObject* b = block(world, {0, 10});
  b->IOnStopMovingOn();
  b->Work();
  world.stepSeconds(3);
  EXPECT_EQ(b->WatchState(), 1);
  EXPECT_FLOAT_EQ(b->transform().position().y, 10);
  b->IOnStopMovingOff();
  world.stepSeconds(0.9f);
  EXPECT_FLOAT_EQ(b->transform().position().y, 10);  // the whole second of shaking still to come
  world.stepSeconds(0.3f);
  EXPECT_EQ(b->WatchState(), 2);
  EXPECT_LT(b->transform().position().y, 10);
}

TEST(SpikeBlock, ItFallsPastAnotherSpikeBlockOnToTheGroundAndStaysOnWhenBroken) {
  LevelWorld world;
  StandFallingSpikedObject* low = block(world, {0, 3});
  StandFallingSpikedObject* high = block(world, {0, 8});
  high->Work();
  world.stepSeconds(3);
  EXPECT_TRUE(high->isBroken());
  EXPECT_LT(high->transform().position().y, 1.5f);
  EXPECT_FALSE(low->isBroken());
  // Broken, it is still on (it hears the respawn), but neither seen nor solid.
  EXPECT_TRUE(high->gameObject()->activeSelf());
  EXPECT_FALSE(high->getComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(high->gameObject()->children()[0]->activeSelf());
}

TEST(SpikeBlock, ItComesBackOnTheRespawnOrOneSecondAfterItBrokeWithAfterTime) {
  LevelWorld world;
  StandFallingSpikedObject* onDeath = block(world, {0, 6});
  StandFallingSpikedObject* timed = block(world, {20, 5}, R"(, "respawnType": 1, "speed": 1)");
  onDeath->Work();
  world.stepSeconds(3);
  ASSERT_TRUE(onDeath->isBroken());
  onDeath->IOnRespawn();
  EXPECT_EQ(onDeath->WatchState(), 0);
  EXPECT_EQ(onDeath->transform().position(), (Vec3{0, 6, 0}));
  EXPECT_TRUE(onDeath->getComponent<BoxCollider2D>()->enabled());

  // The player below, beside its path, sets off the timed block; it shakes 1 s, then falls at
  // 1 unit/s.
  world.spawnPlayer({22, 0});
  world.stepSeconds(1.2f);
  EXPECT_EQ(timed->WatchState(), 2);
  double brokeAt = -1;
  for (int f = 0; f < 60 * 8 && brokeAt < 0; ++f) {
    world.step(1);
    if (timed->isBroken()) brokeAt = Time::time();
  }
  ASSERT_GT(brokeAt, 0);
  world.stepSeconds(0.9f);
  EXPECT_TRUE(timed->isBroken());
  world.stepSeconds(0.2f);
  EXPECT_FALSE(timed->isBroken());
  EXPECT_EQ(timed->transform().position(), (Vec3{20, 5, 0}));
}

TEST(SpikeBlock, ItCarriesThePlayerStandingOnIt) {
  LevelWorld world;
  StandFallingSpikedObject* b = block(world, {0, 4}, R"(, "speed": 2, "detectPlayerDistanceY": 0)");
  Player* p = world.spawnPlayer({0, 4.6f});
  world.stepSeconds(0.5f);
  EXPECT_GE(b->WatchState(), 1);  // stood on
  world.stepSeconds(1.0f);
  EXPECT_LT(b->transform().position().y, 3.5f);
  EXPECT_NEAR(p->transform().position().y, b->transform().position().y + 0.5f, 0.05f);
}

// ------------------------------------------------------------------------------ spears and movers

TEST(SpearTrapRow, SpearsGoOutAtTheWarningThenCloseBehindAndTheTrapNeverRearms) {
  LevelWorld world;
  GameObject* spear = world.templateFrom(R"({"name": "Spear", "components": [{"type": "SpriteRenderer"}]})");
  auto* trap = world.fromJson(R"({"name": "Spears", "position": [10, 0], "components": [{"type": "SpearTrap",
      "localWaypoints": [[0, 0, 0], [0, 2, 0]], "checkOffset": [0, 1, 0]}]})")->getComponent<SpearTrap>();
  trap->spearObj = spear;
  world.step(1);
  world.spawnPlayer({10, 0});
  std::vector<double> out(5, -1);
  const double t0 = Time::time();
  for (int f = 0; f < 120; ++f) {
    world.step(1);
    for (size_t i = 0; i < 5; ++i)
      if (out[i] < 0 && trap->Spears()[i]->getComponent<SimplePathedMoving>()) out[i] = Time::time() - t0;
  }
  const double expected[] = {0, 0.5, 0.6, 0.7, 0.8};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(out[i] - out[0], expected[i], 0.03) << "spear " << i;
  EXPECT_EQ(trap->WatchState(), 2);
  // Each spear ends its run at 2 above its place; spear 0 stands 0.5 higher.
  EXPECT_NEAR(trap->Spears()[0]->transform().position().y, 2.5f, 1e-3);
  EXPECT_NEAR(trap->Spears()[4]->transform().position().x, 11.2f, 1e-3);
  world.stepSeconds(2);
  EXPECT_EQ(trap->WatchState(), 2);
}

TEST(SpearTrapRow, ARowSwitchedOffMidVolleyFiresTheRestWhenBack) {
  LevelWorld world;
  GameObject* spear = world.templateFrom(R"({"name": "Spear", "components": [{"type": "SpriteRenderer"}]})");
  auto* trap = world.fromJson(R"({"name": "Spears", "components": [{"type": "SpearTrap",
      "localWaypoints": [[0, 0, 0], [0, 2, 0]], "checkOffset": [0, 1, 0]}]})")->getComponent<SpearTrap>();
  trap->spearObj = spear;
  world.spawnPlayer({0, 0});
  world.stepSeconds(0.55f);
  trap->gameObject()->setActive(false);
  world.stepSeconds(2);
  trap->gameObject()->setActive(true);
  world.stepSeconds(1);
  EXPECT_EQ(trap->WatchState(), 2);
  for (const auto& s : trap->Spears()) EXPECT_GT(s->transform().position().y, 1.9f);
}

TEST(PathMover, PathsThatCannotBeTravelledAreRefusedAndZeroLengthSegmentsPassed) {
  LevelWorld world;
  struct Case {
    const char* waypoints;
    bool refused;
  } cases[] = {
      {"[[0, 0, 0]]", true},
      {"[[1, 1, 0], [1, 1, 0]]", true},
      {"[[0, 0, 0], [0, 0, 0], [3, 0, 0]]", false},
  };
  for (const Case& c : cases) {
    auto* m = world.fromJson(std::string(R"({"name": "Saw", "position": [0, 5], "components": [
        {"type": "SimplePathedMoving", "speed": 10, "waitTime": 0, "localWaypoints": )") + c.waypoints + "}]}")
                  ->getComponent<SimplePathedMoving>();
    m->easeAmount = -1;  // a negative ease is read as none
    Ref<GameObject> saw = m->gameObject();
    world.step(2);
    EXPECT_EQ(m->pathRefused(), c.refused) << c.waypoints;
    world.stepSeconds(1);  // a run-once mover that got to its end has removed itself
    ASSERT_TRUE(saw.get());
    const float x = saw->transform().position().x;
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_NEAR(x, c.refused ? 0 : 3, 1e-3) << c.waypoints;
    EXPECT_EQ(saw->getComponent<SimplePathedMoving>() == nullptr, !c.refused);
    world.engine().destroy(saw.get());
  }
  EXPECT_EQ(world.logCount("at least two different waypoints"), 2);
}

// ------------------------------------------------------------------------------ flames, mines

TEST(FlameVent, ABurstHurtsOnceHoweverLongThePlayerStaysInIt) {
  LevelWorld world;
  Player* p = world.spawnPlayer({0, 0});
  auto* vent = world.fromJson(R"({"name": "Vent", "layer": "Trigger", "position": [0, 0.7], "components": [
      {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true},
      {"type": "FlameFire", "fireRate": 3}]})")->getComponent<FlameFire>();
  world.stepSeconds(2.9f);
  EXPECT_EQ(p->Health(), 100);
  world.stepSeconds(1.0f);  // the burst, long past the player's blink, with no Stopped() yet
  EXPECT_EQ(vent->WatchState(), 1);
  EXPECT_EQ(p->Health(), 50);
  EXPECT_EQ(p->hurtBy(), "Vent");
  vent->Stopped();
  EXPECT_EQ(vent->WatchState(), 0);
}

TEST(Mines, TwoMinesInEachOthersReachExplodeOnceEach) {
  LevelWorld world;
  const int before = Miner::LiveCount();
  auto mine = [&](float x) {
    return world.fromJson(R"({"name": "Mine", "layer": "Enemies", "position": [)" + std::to_string(x) +
                          R"(, 1], "components": [{"type": "CircleCollider2D", "radius": 0.3},
        {"type": "Miner", "targetLayer": ["Enemies", "Player"], "radius": 5}]})")
        ->getComponent<Miner>();
  };
  Miner* a = mine(0);
  Miner* b = mine(2);
  a->soundDestroy = b->soundDestroy = LevelWorld::blip();
  world.step(1);
  EXPECT_EQ(Miner::LiveCount() - before, 2);
  const int sounds = world.audio->started;
  a->Explode();
  EXPECT_TRUE(b->exploded());
  EXPECT_EQ(world.audio->started - sounds, 2);
  b->Init(true, 100, 5);  // spent: nothing more
  world.step(1);
  EXPECT_EQ(Miner::LiveCount() - before, 0);
  EXPECT_EQ(world.audio->started - sounds, 2);
}

TEST(Mines, AWatchingMineGoesOffWhenThePlayerComesNearAndBlinksAgainWhenBackInRange) {
  LevelWorld world;
  Player* p = world.spawnPlayer({10, 0});
  // Its own body is on a layer it watches: that does not set it off.
  auto* m = world.fromJson(R"({"name": "Mine", "layer": "Enemies", "position": [0, 0.3], "components": [
      {"type": "SpriteRenderer"}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "Miner", "autoCheckPlayer": true, "targetLayer": ["Player", "Enemies"], "damageFromCenter": 40,
       "imageOn": "on.svg", "imageOff": "off.svg"}]})")->getComponent<Miner>();
  auto* picture = m->getComponent<SpriteRenderer>();
  world.stepSeconds(0.9f);
  EXPECT_EQ(picture->sprite, "on.svg");
  m->gameObject()->setActive(false);
  world.stepSeconds(2);
  m->gameObject()->setActive(true);
  EXPECT_EQ(picture->sprite, "off.svg");
  world.stepSeconds(0.9f);
  EXPECT_EQ(picture->sprite, "on.svg");
  Ref<GameObject> mine = m->gameObject();
  p->transform().setPosition({1, 0});
  world.stepSeconds(0.3f);
  EXPECT_FALSE(mine.get());
  EXPECT_EQ(p->Health(), 60);
  EXPECT_EQ(p->hurtBy(), "Mine");
}

// ------------------------------------------------------------------------------ spirits, weights

TEST(FireSpirit, ItsLifeCountsFromWhenItShowsUpAndTwoHitsPayOnce) {
  LevelWorld world;
  GameObject* spirit = world.fromJson(R"({"name": "Spirit", "active": false, "position": [0, 3], "components": [
      {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
      {"type": "FireEvil", "faceLeft": true, "timeLive": 5}]})");
  auto* f = spirit->getComponent<FireEvil>();
  f->deadSound = LevelWorld::blip();
  world.stepSeconds(6);  // kept hidden
  spirit->setActive(true);
  world.stepSeconds(1);
  EXPECT_EQ(f->direction(), -1);
  EXPECT_NEAR(spirit->transform().position().x, -5, 0.1f);
  const int sounds = world.audio->started;
  f->TakeDamage(10, {0, 0}, nullptr, {});
  f->TakeDamage(10, {0, 0}, nullptr, {});
  EXPECT_EQ(world.audio->started - sounds, 1);
  EXPECT_EQ(spirit->transform().position(), (Vec3{0, 3, 0}));
  EXPECT_TRUE(spirit->activeSelf());
  EXPECT_FALSE(spirit->getComponent<CircleCollider2D>()->enabled());
  Ref<GameObject> ref = spirit;
  world.stepSeconds(3);
  EXPECT_TRUE(ref.get());
  world.stepSeconds(1.2f);
  EXPECT_FALSE(ref.get());
}

TEST(HangingWeight, ThePlayerEnteringTheZoneDropsTheWeightAndAGoneWeightDoesNothing) {
  LevelWorld world;
  GameObject* weight = world.fromJson(R"({"name": "Weight", "position": [0, 6], "components": [
      {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
  auto* zone = world.fromJson(R"({"name": "Zone", "layer": "Trigger", "position": [0, 1], "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "DetectMonsterFalling"}]})")
                   ->getComponent<DetectMonsterFalling>();
  zone->monsterIV = weight;
  world.spawnPlayer({0, 0});
  world.stepSeconds(0.5f);
  EXPECT_LT(weight->transform().position().y, 5.5f);
  world.engine().destroy(weight);
  world.step(1);
  zone->OnTriggerEnter2D(world.gm->Player->getComponent<BoxCollider2D>());  // no body: nothing
}

// ------------------------------------------------------------------------------ rocks, turrets

TEST(BreakableRock, HitsAreIgnoredWhenItCannotBeHitAndBreakItAtZeroHealth) {
  LevelWorld world;
  for (bool canBeHit : {false, true}) {
    auto* r = world.fromJson(std::string(R"({"name": "Rock", "components": [{"type": "SmartDamageObject",
        "canBeHit": )") + (canBeHit ? "true" : "false") + "}]}")->getComponent<SmartDamageObject>();
    Ref<GameObject> rock = r->gameObject();
    r->TakeDamage(30, {}, nullptr, {});
    EXPECT_DOUBLE_EQ(r->WatchHealth(), canBeHit ? 20 : 50);
    r->TakeDamage(30, {}, nullptr, {});
    EXPECT_EQ(r->isDead, canBeHit);
    world.step(1);
    EXPECT_EQ(rock.get() != nullptr, !canBeHit);
  }
}

TEST(Turret, ShotsAreRemovedAtTheirDestinationAndADartScoresOnce) {
  LevelWorld world;
  Player* p = world.spawnPlayer({-20, 0});
  GameObject* shot = world.templateFrom(R"({"name": "Shot", "components": [
      {"type": "PathedProjectile", "pointToGivePlayer": 10}]})");
  auto* turret = world.fromJson(R"({"name": "Turret", "position": [0, 3], "components": [
      {"type": "PathedProjectileSpawner", "points": [[0, 3], [4, 3]]}]})")->getComponent<PathedProjectileSpawner>();
  turret->Projectile = shot;
  std::vector<PathedProjectile*> shots;
  auto liveShots = [&] {
    std::vector<PathedProjectile*> all;
    world.engine().findObjectsOfType(all);
    shots.clear();
    for (PathedProjectile* s : all)
      if (!s->gameObject()->destroyQueued()) shots.push_back(s);
    return shots.size();
  };
  world.stepSeconds(2.1f);  // defaults: one shot every 2 s at 5 units/s
  ASSERT_EQ(liveShots(), 1u);
  world.stepSeconds(1.0f);  // 4 units in 0.8 s
  EXPECT_EQ(liveShots(), 0u);

  world.stepSeconds(1.1f);
  ASSERT_EQ(liveShots(), 1u);
  GameObject* dart = world.fromJson(R"({"name": "Dart", "components": [{"type": "SimpleProjectile"}]})");
  dart->getComponent<Projectile>()->Initialize(p->gameObject(), {1, 0}, {0, 0}, false, false, -1, 0);
  {
    HitSource::Scope by(dart);
    shots[0]->TakeDamage(1, {}, p->gameObject(), {});
    shots[0]->TakeDamage(1, {}, p->gameObject(), {});
  }
  EXPECT_EQ(world.gm->Point, 10);
}

}  // namespace traptest
