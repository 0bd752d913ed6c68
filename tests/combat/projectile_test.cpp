/*
 * Checks the thrower, its darts and the arrows in a CombatWorld, from the stock and rate rules to
 * the hit or the end of the flight. RangeAttack takes darts from the spawn pool, sets them up with
 * Initialize and switches them on; from there world steps move them until they hit something or
 * their time runs out. An ended dart is switched off, not destroyed, so the tests find darts
 * through the pool's lists and count the ones switched on. The arrow tests make their arrows by
 * hand and also call Init, which gives the launch velocity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"
#include "combat/ArrowProjectile.h"
#include "combat/Grenade.h"
#include "combat/RangeAttack.h"
#include "combat/SimpleProjectile.h"
#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;
using combattest::CombatWorld;
using combattest::Dummy;

namespace {

// Makes dart templates and throwers and looks into the pool. A template stays switched off and is
// only copied from.
class Darts : public ::testing::Test {
 protected:
  CombatWorld world;

  // A dart template on the layer "Projectile" that hits ground, enemies and shots; with a box
  // other shots and blades can find it (enemy darts), without one only its own cast acts (the
  // player's darts).
  GameObject* dartTemplate(float timeToLive = 2, bool findable = true) {
    GameObject* t = world.templateFrom(std::string(R"({"name": "Dart", "layer": "Projectile", "components": [)") +
                                       (findable ? R"({"type": "BoxCollider2D", "size": [0.4, 0.1]},)" : "") +
                                       R"({"type": "SimpleProjectile", "LayerCollision": ["Ground", "Enemies", "Projectile"]}]})");
    auto* dart = t->getComponent<SimpleProjectile>();
    dart->timeToLive = timeToLive;
    dart->DestroyEffect = spark();
    return t;
  }
  // Made on first use and shared by all templates of a test, so counting its active copies counts
  // the end effects of every dart.
  GameObject* spark() {
    if (!spark_) spark_ = world.templateFrom(R"({"name": "Spark"})");
    return spark_;
  }

  // The darts and the number of copies are set before the world step because the preload at the
  // start reads them.
  RangeAttack* thrower(Vec2 at, GameObject* dart, GameObject* powerDart = nullptr, int poolCopies = 15) {
    GameObject* o = world.create("Thrower");
    o->transform().setPosition(at);
    auto* r = o->addComponent<RangeAttack>();
    r->Projectile = dart;
    r->ProjectilePower = powerDart;
    r->poolCopies = poolCopies;
    world.step(1);  // starts: preloads the darts
    return r;
  }

  // The switched-on copies of a template, in pool order.
  std::vector<GameObject*> flying(GameObject* t) {
    // The pool keeps its copies in a list under the template's instance id. An entry can be empty
    // once its object is destroyed, hence the test of `c` before its use.
    std::vector<GameObject*> out;
    for (const auto& c : world.pool->instantiatedObjects[t->instanceId()])
      if (c && c->activeSelf()) out.push_back(c.get());
    return out;
  }
  int activeCopies(GameObject* t) { return static_cast<int>(flying(t).size()); }

  GameObject* spark_ = nullptr;
};

TEST_F(Darts, OneRateForBothKindsAndARefusedThrowCostsNothing) {
  GlobalValue::Bullets(5);
  GlobalValue::powerBullet(5);
  RangeAttack* r = thrower({0, 0}, dartTemplate(), dartTemplate());
  r->fireRate = 0.5f;
  EXPECT_TRUE(r->Fire(false));
  EXPECT_EQ(GlobalValue::Bullets(), 4);
  world.stepSeconds(0.4f);
  // 0.4 s is less than the rate of 0.5 s. A refused throw must leave both stocks alone and must
  // not restart the wait: otherwise the throw at 0.6 s, only 0.2 s after the refusals, would fail
  // too.
  EXPECT_FALSE(r->Fire(true));  // the power dart waits for the same rate
  EXPECT_FALSE(r->Fire(false));
  EXPECT_EQ(GlobalValue::powerBullet(), 5);
  EXPECT_EQ(GlobalValue::Bullets(), 4);
  world.stepSeconds(0.2f);
  EXPECT_TRUE(r->Fire(true));
  EXPECT_EQ(GlobalValue::powerBullet(), 4);
}

TEST_F(Darts, StockRules) {
  struct Case {
    const char* what;
    bool unlimited, hideGUI;
    int stock;
    bool accepted;
    int after;
  };
  const Case cases[] = {
      {"a throw costs one dart", false, false, 3, true, 2},
      {"unlimited darts cost nothing", true, false, 3, true, 3},
      {"an empty stock refuses", false, false, 0, false, 0},
      {"hidden interface throws from an empty stock", false, true, 0, true, 0},
  };
  GameObject* dart = dartTemplate();
  RangeAttack* r = thrower({0, 0}, dart);
  auto* tuning = world.create("DefaultValue")->addComponent<DefaultValue>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tuning->defaultBulletMax = c.unlimited;
    world.gm->hideGUI = c.hideGUI;
    GlobalValue::Bullets(c.stock);
    // Moves the next allowed throw far into the past, so the result of each case depends on the
    // stock alone.
    r->nextFire = -1e9f;
    EXPECT_EQ(r->Fire(false), c.accepted);
    EXPECT_EQ(GlobalValue::Bullets(), c.after);
  }
  // The power-dart stock has no such exceptions.
  GlobalValue::powerBullet(0);
  r->nextFire = -1e9f;
  EXPECT_FALSE(r->Fire(true));
}

// The offsets alternate around the middle and grow by 0.1 every second dart. The whole fan costs
// one power dart, so a stock of 1 is enough.
TEST_F(Darts, FanOfFivePowerDartsFromOnePoint) {
  const float ys[] = {0, 0.1f, -0.1f, 0.2f, -0.2f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(RangeAttack::FanOffset(i), ys[i], 1e-5f) << i;
  GlobalValue::powerBullet(1);
  GameObject* power = dartTemplate();
  RangeAttack* r = thrower({2, 1}, dartTemplate(), power);
  // The sign of the x scale is the facing, and it has to turn the direction of all five darts.
  r->transform().setLocalScale({-1, 1, 1});  // facing left
  ASSERT_TRUE(r->Fire(true));
  std::vector<GameObject*> darts = flying(power);
  ASSERT_EQ(darts.size(), 5u);
  // The pool lists the darts in the order they were thrown, so index i matches ys[i].
  for (size_t i = 0; i < 5; ++i) {
    auto* d = darts[i]->getComponent<SimpleProjectile>();
    EXPECT_EQ(d->Direction().x, -1);
    EXPECT_NEAR(d->Direction().y, ys[i], 1e-5f);
    EXPECT_EQ(world.at(darts[i]), Vec2(2, 1));
    EXPECT_TRUE(d->isPower);
    EXPECT_EQ(d->Damage, 30);
  }
}

// The darts fly at speed 10 here: 1.9 s give x 19, and the time to live of 2 s ends the flight at
// x 20, even with nothing hit.
TEST_F(Darts, FliesItsTimeToLiveAtItsSpeedThenEnds) {
  GlobalValue::Bullets(5);
  GameObject* dart = dartTemplate(2);
  RangeAttack* r = thrower({0, 0}, dart);
  ASSERT_TRUE(r->Fire(false));
  GameObject* d = flying(dart).at(0);
  world.stepSeconds(1.9f);
  EXPECT_TRUE(d->activeSelf());
  EXPECT_NEAR(world.at(d).x, 19, 0.2f);
  world.stepSeconds(0.2f);
  EXPECT_FALSE(d->activeSelf());
  EXPECT_NEAR(world.at(d).x, 20, 0.2f);
  EXPECT_EQ(activeCopies(spark()), 1);  // its end effect, from the pool
}

// The three darts leave one point and their mask includes their own layer, so without the
// exception for darts of the same throw they would end each other at once.
TEST_F(Darts, DartsOfOneThrowIgnoreEachOther) {
  GlobalValue::Bullets(5);
  GameObject* dart = dartTemplate();
  RangeAttack* r = thrower({0, 0}, dart);
  r->normalSpeadBullet = 3;
  ASSERT_TRUE(r->Fire(false));
  EXPECT_EQ(activeCopies(dart), 3);
  world.stepSeconds(0.5f);
  EXPECT_EQ(activeCopies(dart), 3);
}

TEST_F(Darts, APlayersDartMeetingAnEnemyDartEndsLikeAtAWall) {
  GlobalValue::Bullets(5);
  GameObject* dart = dartTemplate(2, /*findable*/ false);
  RangeAttack* r = thrower({0, 0}, dart);
  GameObject* enemy = world.create("Enemy");
  Dummy* behind = world.dummy({9, 0});
  GameObject* enemyShot = world.engine().instantiate(*dartTemplate(), Vec3(6, 0, 0), Quat{});
  enemyShot->setActive(false);
  // It flies left from x 6 at speed 10 while the player's dart flies right from x 0 at the same
  // speed, so they meet near x 3 after 0.3 s, within the 0.5 s that are run.
  enemyShot->getComponent<SimpleProjectile>()->Initialize(enemy, {-1, 0}, {0, 0}, false, false, 10, 10);
  enemyShot->getComponent<SimpleProjectile>()->pointToGivePlayer = 50;
  enemyShot->setActive(true);
  r->gameObject()->addComponent<Player>();  // the player's own dart shoots it down: points
  ASSERT_TRUE(r->Fire(false));
  GameObject* mine = flying(dart).at(0);
  world.stepSeconds(0.5f);
  EXPECT_FALSE(mine->activeSelf());
  EXPECT_FALSE(enemyShot->activeSelf());  // shot down
  EXPECT_EQ(world.gm->Point, 50);
  EXPECT_EQ(behind->hits, 0);
}

// The fire point is 0.6 ahead of the body, which during a wall slide could lie inside the wall.
// The throw therefore takes its x from the body, keeps the fire point's height of 0.8 and turns
// round.
TEST_F(Darts, ThrownWhileWallSlidingFliesAwayFromTheWallFromTheBody) {
  GlobalValue::Bullets(5);
  GameObject* dart = dartTemplate();
  GameObject* o = world.fromJson(R"({"name": "Player", "layer": "Player", "position": [3, 0], "components": [
      {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
      {"type": "Controller2D", "collisionMask": ["Ground"]}, {"type": "Player"}, {"type": "RangeAttack"}],
      "children": [{"name": "FirePoint", "position": [0.6, 0.8]}]})");
  auto* r = o->getComponent<RangeAttack>();
  r->Projectile = dart;
  r->FirePoint = o->findChild("FirePoint");
  world.step(1);
  // No wall is built here; setting the flag by hand is enough for the throw to take this branch.
  o->getComponent<Player>()->wallSliding = true;  // facing right, against a wall on the right
  ASSERT_TRUE(r->Fire(false));
  GameObject* d = flying(dart).at(0);
  EXPECT_EQ(d->getComponent<SimpleProjectile>()->Direction(), Vec2(-1, 0));
  EXPECT_NEAR(world.at(d).x, world.at(o).x, 1e-4f);
  EXPECT_NEAR(world.at(d).y, world.at(o).y + 0.8f, 1e-4f);
}

// The search for a target has to skip what cannot be hurt, and the target can be destroyed while
// the dart is on its way.
TEST_F(Darts, HomingDartChasesOnlyDamageableThingsAndEndsWhenItsTargetIsGone) {
  GlobalValue::powerBullet(5);
  GameObject* power = dartTemplate();
  RangeAttack* r = thrower({0, 0}, dartTemplate(), power);
  r->useTrack = true;
  // One dart per throw keeps the checks on a single object.
  r->speadBullet = 1;
  r->bulletSpeed = 2;
  world.box("Ledge", {2, 2}, {6, 1});  // terrain inside the search circle: no target
  ASSERT_TRUE(r->Fire(true));
  GameObject* d = flying(power).at(0);
  auto* shot = d->getComponent<SimpleProjectile>();
  world.stepSeconds(0.6f);
  EXPECT_TRUE(shot->isUseRadar);
  // The search is running, but the ledge is all it can find, and terrain is not a target.
  EXPECT_FALSE(shot->isDetect);
  // Placed below the flight line at y 0, so that a turn towards it shows as a negative y.
  Dummy* prey = world.dummy({4, -1.5f}, "Enemies", {1, 1});
  world.step(1);
  ASSERT_TRUE(shot->isDetect);
  EXPECT_EQ(shot->target.get(), prey->gameObject());
  world.step(5);
  EXPECT_LT(world.at(d).y, -0.01f);  // turned towards it
  const int sparks = activeCopies(spark());
  world.engine().destroy(prey->gameObject());
  // The dart's reference to its target is now empty. It has to end with its effect, once, and not
  // fly on or use the destroyed object.
  world.step(2);
  EXPECT_FALSE(d->activeSelf());
  EXPECT_EQ(activeCopies(spark()), sparks + 1);
}

// Both kinds use one template and the pool holds one copy, so the second throw must get the same
// object back. Homing, power state and last position from the first flight must not carry over.
TEST_F(Darts, AReusedDartStartsFreshFromItsNewMuzzle) {
  GlobalValue::Bullets(5);
  GlobalValue::powerBullet(5);
  GameObject* dart = dartTemplate(1);
  RangeAttack* r = thrower({0, 0}, dart, dart, /*poolCopies*/ 1);
  r->useTrack = true;
  r->speadBullet = 1;
  ASSERT_TRUE(r->Fire(true));  // homes, then ends at (10, 0)
  world.stepSeconds(1.1f);
  GameObject* d = world.pool->instantiatedObjects[dart->instanceId()].at(0).get();
  ASSERT_FALSE(d->activeSelf());
  // Off both flight paths, but on the line from where the dart ended to where it starts next.
  Dummy* between = world.dummy({5, 2}, "Enemies", {1, 1});
  r->transform().setPosition({0, 4, 0});
  r->nextFire = -1e9f;
  ASSERT_TRUE(r->Fire(false));
  ASSERT_TRUE(d->activeSelf());
  EXPECT_FALSE(d->getComponent<SimpleProjectile>()->isUseRadar);  // a normal dart does not home
  EXPECT_FALSE(d->getComponent<SimpleProjectile>()->isPower);
  world.step(3);
  EXPECT_EQ(between->hits, 0);
  EXPECT_TRUE(d->activeSelf());
}

// The dummies are 1 wide, so their left sides are at x 2.5 and 3.1. The dart must stop at the
// nearer one and report the point where it met its side, not its centre.
TEST_F(Darts, HitsTheFirstTargetWithItsDamageAndTheThrowerAsInstigator) {
  GlobalValue::Bullets(5);
  GameObject* dart = dartTemplate();
  RangeAttack* r = thrower({0, 0}, dart);
  Dummy* first = world.dummy({3, 0});
  Dummy* second = world.dummy({3.6f, 0});
  ASSERT_TRUE(r->Fire(false));
  world.stepSeconds(0.5f);
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(first->damage, 30);
  EXPECT_EQ(first->instigator, r->gameObject());
  EXPECT_NEAR(first->point.x, 2.5f, 1e-3f);
  EXPECT_EQ(second->hits, 0);
}

TEST_F(Darts, APowerDartSetsOffItsExplosiveWhereItEnds) {
  GlobalValue::powerBullet(5);
  GameObject* power = dartTemplate();
  power->getComponent<SimpleProjectile>()->newBulletEffect = world.templateFrom(
      R"({"name": "Blast", "components": [{"type": "Grenade", "collisionLayer": "Enemies", "makeDamage": 55, "radius": 1.5}]})");
  RangeAttack* r = thrower({0, 0}, dartTemplate(), power);
  r->speadBullet = 1;
  Dummy* hit = world.dummy({3, 0});
  // Off the dart's line but inside the blast: the dart ends at (2.5, 0) and the nearest corner of
  // this box is at (3.25, 0.95), about 1.21 away, less than the radius of 1.5.
  Dummy* beside = world.dummy({3.5f, 1.2f}, "Enemies", {0.5f, 0.5f});
  ASSERT_TRUE(r->Fire(true));
  world.stepSeconds(0.5f);
  EXPECT_EQ(hit->hits, 2);  // the dart, then the blast
  // The dummy keeps its last hit, so 55 also shows that the blast came after the dart.
  EXPECT_EQ(hit->damage, 55);
  EXPECT_EQ(beside->hits, 1);
}

// ---------------------------------------------------------------------------------- arrows

class Arrows : public Darts {};

// The arrow sticks at the first contact and starts one timer. Wall and Facing both have their left
// side at x 5, so one cast meets two colliders and must still lead to a single explosion.
TEST_F(Arrows, StickInAWallOnceThenExplodeAfterThreeSeconds) {
  GameObject* blast = world.templateFrom(R"({"name": "Blast", "components": [
      {"type": "Grenade", "collisionLayer": "Enemies"}]})");
  GameObject* arrow = world.templateFrom(R"({"name": "Arrow", "layer": "Projectile", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0},
      {"type": "BoxCollider2D", "size": [0.5, 0.1], "isTrigger": true},
      {"type": "ArrowProjectile", "LayerCollision": ["Ground", "Enemies"], "explosionDamage": 40,
       "explosionRadius": 3}]})");
  arrow->getComponent<ArrowProjectile>()->_grenade = blast;
  world.box("Wall", {5.5f, 0}, {1, 6});
  world.box("Facing", {5.3f, 0}, {0.6f, 6});  // a second collider met by the same cast
  // Above the arrow's line at y 1, so it is not hit directly, but about 1.12 from where the arrow
  // sticks and so inside the radius of 3.
  Dummy* near = world.dummy({4, 2.5f}, "Enemies", {1, 1});

  GameObject* a = world.engine().instantiate(*arrow, Vec3(0, 1, 0), Quat{});
  auto* shot = a->getComponent<ArrowProjectile>();
  // The order is Initialize, then setActive, then Init: thrower and direction are known when the
  // arrow is switched on, and the velocity is given to an arrow that is already active.
  shot->Initialize(world.create("Archer"), {1, 0}, {0, 0}, false, false, -1, -1);
  a->setActive(true);
  shot->Init({15, 0}, 0);
  world.stepSeconds(1);
  EXPECT_TRUE(shot->isHit);
  EXPECT_NEAR(world.at(a).x, 5, 0.01f);
  const float stuckX = world.at(a).x;
  // At 15 units per second the wall is reached after about 0.33 s, so the explosion is due at
  // about 3.33 s. The checks stand at 2.8 s, still stuck, and at 3.4 s, exploded.
  world.stepSeconds(1.8f);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(world.at(a).x, stuckX);
  EXPECT_EQ(near->hits, 0);
  world.stepSeconds(0.6f);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(near->hits, 1);  // one explosion, however many colliders the arrow met
  EXPECT_EQ(near->damage, 40);
}

// An arrow stuck in something that moves becomes its child and so is carried along. It must be
// detached when it ends, or its later use would still be tied to the lift.
TEST_F(Arrows, RideWhatTheyStickInAndLeaveItWhenTheyEnd) {
  GameObject* arrow = world.templateFrom(R"({"name": "Arrow", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.1], "isTrigger": true},
      {"type": "ArrowProjectile", "LayerCollision": "Ground", "parentToHitObject": true}]})");
  GameObject* lift = world.box("Lift", {4, 1}, {1, 4});
  GameObject* a = world.engine().instantiate(*arrow, Vec3(0, 1, 0), Quat{});
  a->getComponent<ArrowProjectile>()->Initialize(world.create("Archer"), {1, 0}, {0, 0}, false, false, -1, -1);
  a->setActive(true);
  a->getComponent<ArrowProjectile>()->Init({15, 0}, 0);
  world.stepSeconds(0.5f);
  ASSERT_EQ(a->parent(), lift);
  const Vec2 stuck = world.at(a);
  // 60 steps of 2 / 60 raise the lift by 2 units, and the arrow has to rise by the same amount
  // without sliding sideways.
  for (int i = 0; i < 60; ++i) {  // the lift rises 2 units
    lift->transform().translate({0, 2.0f / 60, 0});
    world.step(1);
  }
  EXPECT_NEAR(world.at(a).y, stuck.y + 2, 1e-3f);
  EXPECT_NEAR(world.at(a).x, stuck.x, 1e-3f);
  // The arrow stuck after about 0.23 s and 3.5 s have passed by the end of this wait, so its 3 s
  // are over.
  world.stepSeconds(2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), nullptr);  // back to the pool free of the lift
}

// This arrow has no collider of its own, so the hit has to come from its own cast. A target that
// can be hurt ends the arrow at once instead of holding it for the timer.
TEST_F(Arrows, KillWhatTheyHit) {
  GameObject* arrow = world.templateFrom(R"({"name": "Arrow", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "ArrowProjectile", "LayerCollision": "Enemies"}]})");
  Dummy* target = world.dummy({3, 1});
  GameObject* archer = world.create("Archer");
  GameObject* a = world.engine().instantiate(*arrow, Vec3(0, 1, 0), Quat{});
  a->getComponent<ArrowProjectile>()->Initialize(archer, {1, 0}, {0, 0}, false, false, -1, -1);
  a->setActive(true);
  a->getComponent<ArrowProjectile>()->Init({15, 0}, 0);
  world.stepSeconds(0.5f);
  EXPECT_EQ(target->hits, 1);
  // The largest int: no explosion damage is set on this arrow, and its direct hit is meant to
  // exceed any health an int can hold.
  EXPECT_EQ(target->damage, 2147483647);
  EXPECT_EQ(target->instigator, archer);
  EXPECT_FALSE(a->activeSelf());
}

}  // namespace
