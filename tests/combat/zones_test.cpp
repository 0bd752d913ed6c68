#include <gtest/gtest.h>

#include <algorithm>

#include "CombatWorld.h"
#include "combat/DamageZones.h"
#include "combat/Grenade.h"
#include "flow/GlobalValue.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "player/Player.h"

using namespace host;
using combattest::CombatWorld;
using combattest::Dummy;

namespace {

class Zones : public ::testing::Test {
 protected:
  CombatWorld world;

  // The position is the player's feet: the 1.4 high box is raised by half its height. `extra`
  // lands inside the Player component right after maxHealth, so it must begin with a comma. The
  // game manager is given the player before play starts, and one step runs before the caller gets
  // it.
  Player* player(Vec2 at = {0, 0}, const std::string& extra = "") {
    std::ostringstream j;
    j << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << at.x << ", " << at.y
      << R"(], "components": [
        {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
        {"type": "Controller2D", "collisionMask": ["Ground"]},
        {"type": "Player", "maxHealth": 100)"
      << extra << "}]}";
    Player* p = world.fromJson(j.str())->getComponent<Player>();
    world.gm->Player = p;
    p->IPlay();
    world.step(1);
    return p;
  }
  Collider2D* body(Component* c) { return c->getComponent<BoxCollider2D>(); }

  // Builds a trigger 2 wide and 1 high centred on `at`, so a zone at the origin covers x -1 to 1
  // and y -0.5 to 0.5. Unlike `extra` above, `fields` has no leading comma; one is added when it
  // is not empty. No step runs here, so physics has not yet seen the zone on return.
  template <class Zone>
  Zone* zone(Vec2 at, const std::string& fields = "") {
    std::ostringstream j;
    j << R"({"name": "Zone", "layer": "Trigger", "position": [)" << at.x << ", " << at.y
      << R"(], "components": [{"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true}, {"type": ")"
      << TypeName<Zone>() << "\"" << (fields.empty() ? "" : ", ") << fields << "}]}";
    return world.fromJson(j.str())->template getComponent<Zone>();
  }
  // Has no general definition: a new zone type needs its own specialization below, or the test
  // will not link. The string is the component's "type" in the JSON.
  template <class Z>
  static const char* TypeName();
};
template <> const char* Zones::TypeName<GiveDamageToTarget>() { return "GiveDamageToTarget"; }
template <> const char* Zones::TypeName<GiveDamageToPlayer>() { return "GiveDamageToPlayer"; }
template <> const char* Zones::TypeName<KillPlayerOnTouch>() { return "KillPlayerOnTouch"; }

// -------------------------------------------------------------------------------- grenades

TEST_F(Zones, GrenadeBlowsHalfASecondAfterLandingAndHurtsEveryColliderInReach) {
  // Centred half a unit down and 1 thick, so its top is at y = 0, the height expected of the
  // effect at the end.
  world.box("Ground", {0, -0.5f}, {20, 1});
  GameObject* fx = world.templateFrom(R"({"name": "Boom"})");
  SpawnSystemHelper::PreloadObject(fx, 1);
  Dummy* twoColliders = world.dummy({1.5f, 0.5f});
  twoColliders->gameObject()->addComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
  Dummy* far = world.dummy({6, 0.5f});
  GameObject* g = world.fromJson(R"({"name": "Grenade", "position": [0, 0.6], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2, "bounciness": 0.6},
      {"type": "Grenade", "collisionLayer": "Enemies", "makeDamage": 25, "radius": 3}]})");
  auto* grenade = g->getComponent<Grenade>();
  grenade->DestroyFX.push_back(fx);
  g->getComponent<Rigidbody2D>()->setVelocity({0, -6});

  float armedAt = -1;
  // The raw grenade pointer dangles once the object is destroyed, so this reference is tested
  // before each use of it.
  Ref<GameObject> alive = g;
  float goneAt = -1;
  // The cap of 120 steps ends the loop if nothing explodes; goneAt then stays -1 and the timing
  // check fails.
  for (int i = 0; i < 120 && goneAt < 0; ++i) {
    world.step(1);
    if (armedAt < 0 && alive && grenade->isBlowingUp()) armedAt = float(Time::time());
    if (!alive) goneAt = float(Time::time());
  }
  ASSERT_GT(armedAt, 0);
  // It bounced (more collisions) while counting: the first one set the time.
  EXPECT_NEAR(goneAt - armedAt, 0.5f, 0.05f);
  // One hit for each of the two colliders, while the recorded damage is that of a single hit, 25
  // and not 50.
  EXPECT_EQ(twoColliders->hits, 2);
  EXPECT_EQ(twoColliders->damage, 25);
  EXPECT_EQ(twoColliders->force, Vec2(0, 0));
  EXPECT_EQ(far->hits, 0);
  // The pool files its copies under the template's id; the single preloaded copy is the one the
  // blast switched on.
  GameObject* effect = world.pool->instantiatedObjects[fx->instanceId()].at(0).get();
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_NEAR(world.at(effect).y, 0, 1e-3f);  // on the ground below the blast
}

TEST_F(Zones, InitCanBlowAtOnceWithTheGrenadeAsInstigator) {
  Dummy* d = world.dummy({1, 0});
  GameObject* g = world.fromJson(R"({"name": "Blast", "components": [{"type": "Grenade", "collisionLayer": "Enemies"}]})");
  g->getComponent<Grenade>()->Init(0, 70, 2, true);
  // Checked before any step: the blast happens inside Init, while the object itself is gone only
  // after the next step.
  EXPECT_EQ(d->hits, 1);
  EXPECT_EQ(d->damage, 70);
  EXPECT_EQ(d->instigator, g);
  world.step(1);
  EXPECT_EQ(world.engine().find("Blast"), nullptr);
}

// ----------------------------------------------------------------------- GiveDamageToTarget

TEST_F(Zones, TargetZoneHurtsWhatStaysInsideAtItsRate) {
  auto* z = zone<GiveDamageToTarget>({0, 0}, R"("targetLayer": "Enemies")");
  Dummy* d = world.dummy({0.2f, 0}, "Enemies", {0.5f, 0.5f});
  world.stepSeconds(0.5f);
  // Five hits in half a second is one about every 0.1 s; the tolerance allows for where the first
  // and last fall.
  EXPECT_NEAR(d->hits, 5, 1);
  EXPECT_EQ(d->damage, 20);
  EXPECT_EQ(d->instigator, z->gameObject());

  z->repeatDamage = false;
  z->gameObject()->setActive(false);
  z->gameObject()->setActive(true);
  // Read after the zone is switched back on, so only the hits of the coming half second are
  // counted.
  const int before = d->hits;
  world.stepSeconds(0.5f);
  EXPECT_EQ(d->hits, before + 1);  // once, then spent until switched on again
}

TEST_F(Zones, FallToZoneHurtsOnlyAFallingOrStandingPlayer) {
  Player* p = player({0, 20});
  auto* z = zone<GiveDamageToTarget>({0, 0}, R"("targetLayer": "Player", "deadDamageToPlayer": 1,
      "repeatDamage": false, "pushTargetForce": [4, 6])");
  // Rising at 3, the player is left alone and the zone is not used up, which matters because
  // repeatDamage is off and the next call must still work.
  p->velocity = {0, 3, 0};
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->Health(), 100);
  EXPECT_FALSE(z->isWorked());
  p->velocity = {0, -2, 0};
  // One unit left of the zone, so the push of 4 along x is turned to -4.
  p->transform().setPosition({-1, 0, 0});
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->Health(), 80);
  EXPECT_EQ(p->velocity, Vec3(-4, 6, 0));  // away from the zone, and up while falling
}

// ----------------------------------------------------------------------- GiveDamageToPlayer

TEST_F(Zones, PlayerZonePushesThenHurtsAtItsRateAndABlinkingPlayerIgnoresIt) {
  Player* p = player({1, 10});  // out of the zone's reach: only the calls below touch it
  auto* z = zone<GiveDamageToPlayer>({0, 0}, R"("isDestroyWhenHitPlayer": true)");
  p->isBlinking = true;
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->Health(), 100);
  EXPECT_EQ(p->velocity.x, 0);
  EXPECT_FLOAT_EQ(z->nextDamage, float(Time::time()));  // the rate timer restarted all the same
  world.step(1);
  EXPECT_NE(world.engine().find("Zone"), nullptr);  // the hit did nothing: the zone stays

  p->isBlinking = false;
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->Health(), 100);  // within 0.2 s of the last try
  world.stepSeconds(0.25f);
  p->isBlinking = false;
  // Cleared so that the 8 read below comes from this call's push; it is positive because the
  // player is to the right of the zone. Health drops by 35, from 100 to 65.
  p->velocity = {0, 0, 0};
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->Health(), 65);
  EXPECT_EQ(p->velocity.x, 8);
  world.step(1);
  EXPECT_EQ(world.engine().find("Zone"), nullptr);
}

TEST_F(Zones, AStompBouncesThePlayerAndHurtsTheZonesObject) {
  // Feet start at 1, above the zone's top at 0.5, and the step inside player() lets the fall
  // begin.
  Player* p = player({0, 1});
  auto* z = zone<GiveDamageToPlayer>({0, 0}, R"("canBeKillOnHead": true, "damageOnHead": 15)");
  // The dummy sits on the zone's own object to receive damageOnHead; the stomp costs the player no
  // health.
  auto* self = z->gameObject()->addComponent<Dummy>();
  z->OnTriggerStay2D(body(p));
  EXPECT_EQ(p->velocity, Vec3(0, 6, 0));
  EXPECT_EQ(p->Health(), 100);
  EXPECT_EQ(self->hits, 1);
  EXPECT_EQ(self->damage, 15);
}

// The shipped spike strip on the ground, set to be stomped: a player falling onto it from any
// height bounces off unhurt; one walking into it from the side is hurt.
TEST_F(Zones, LandingOnStompableSpikesFromAboveBounces) {
  Resources::setRoots({CombatWorld::assetsDir()});
  GameObject* templ = Resources::loadTemplate("prefabs/combat/Spikes");
  ASSERT_TRUE(templ);
  world.box("Ground", {0, -0.5f}, {40, 1});
  GameObject* spikes = world.engine().instantiate(*templ, Vec3(0, 0.25f, 0), Quat{});
  spikes->getComponent<GiveDamageToPlayer>()->canBeKillOnHead = true;
  for (const float height : {0.6f, 1.0f, 1.5f, 2.0f, 3.0f, 4.5f, 6.0f}) {
    SCOPED_TRACE("from " + std::to_string(height));
    Player* p = player({0.1f, height});
    bool bounced = false;
    for (int i = 0; i < 120 && !bounced && p->Health() == 100; ++i) {
      world.step(1);
      bounced = p->velocity.y > 3;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(p->Health(), 100);
    world.engine().destroy(p->gameObject());
    world.stepSeconds(0.3f);  // past the strip's damage rate
  }
  Player* walker = player({-2, 0});
  for (int i = 0; i < 60 && walker->Health() == 100; ++i) {
    walker->velocity.x = 4;
    world.step(1);
  }
  EXPECT_LT(walker->Health(), 100) << "walked into from the side";
}

// ------------------------------------------------------------------------ KillPlayerOnTouch

TEST_F(Zones, KillPlayerOnTouchAndGodMode) {
  struct Case {
    const char* what;
    bool god;
    Player::GodObstacles obstacles;
    bool dies;
  };
  const Case cases[] = {{"a playing player dies", false, Player::GodObstacles::Through, true},
                        {"god mode passes through", true, Player::GodObstacles::Through, false},
                        {"god mode does not protect", true, Player::GodObstacles::GetKill, true}};
  auto* k = zone<KillPlayerOnTouch>({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.gm->State = GameState::Playing;
    Player* p = player({0, 20});
    p->GodMode = c.god;
    p->godObstacles = c.obstacles;
    const int logged = world.analytics().count("GameOver");
    k->OnTriggerEnter2D(body(p));
    EXPECT_EQ(world.gm->State != GameState::Playing, c.dies);
    EXPECT_EQ(world.analytics().count("GameOver") - logged, c.dies ? 1 : 0);
  }
  const AnalyticsEvent* e = world.analytics().last("GameOver");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->params.size(), 5u);
  EXPECT_EQ(e->params[0].name, "level");
  EXPECT_EQ(e->params[1], AnalyticsParam("reason", "KillPlayerOnTouch"));
  EXPECT_EQ(e->params[2].name, "version");
  EXPECT_EQ(e->params[3].name, "region");
  EXPECT_EQ(e->params[4].name, "local_time");
  // Logged before the death is handled: ahead of the game manager's own "dead" (a final death,
  // nothing to pay a continue with).
  GlobalValue::SavedCoins(0);
  world.gm->State = GameState::Playing;
  k->OnTriggerEnter2D(body(player({0, 20})));
  const auto& events = world.analytics().events();
  const auto isNamed = [](const char* name) { return [name](const AnalyticsEvent& a) { return a.name == name; }; };
  const auto zoneEvent = std::find_if(events.rbegin(), events.rend(), isNamed("GameOver"));
  const auto dead = std::find_if(events.rbegin(), events.rend(), isNamed("dead"));
  ASSERT_NE(dead, events.rend());
  EXPECT_GT(zoneEvent, dead) << "the zone's event is the earlier one";
}

TEST_F(Zones, ADeathTheGameManagerIgnoresIsNotLogged) {
  Player* p = player();
  world.gm->State = GameState::Finish;
  auto* k = zone<KillPlayerOnTouch>({0, 0});
  k->OnTriggerEnter2D(body(p));
  EXPECT_EQ(world.gm->State, GameState::Finish);
  EXPECT_EQ(world.analytics().count("GameOver"), 0);
}

TEST_F(Zones, KillEnemiesAndKillAnythingSwitchOffOthersButThePlayerDies) {
  Player* p = player({10, 0});
  auto* k = zone<KillPlayerOnTouch>({0, 0}, R"("killEnemies": true)");
  Dummy* enemy = world.dummy({0, 0});
  GameObject* rock = world.box("Rock", {0, 0}, {0.5f, 0.5f});
  world.step(2);  // both walk in through the physics
  EXPECT_FALSE(enemy->gameObject()->activeSelf());
  EXPECT_EQ(enemy->hits, 0);  // switched off, not killed through its health
  EXPECT_TRUE(rock->activeSelf());

  k->killAnything = true;
  // The rock has been inside the zone since the first steps, so its entry is repeated by hand
  // under the new flag.
  k->OnTriggerEnter2D(rock->getComponent<BoxCollider2D>());
  EXPECT_FALSE(rock->activeSelf());
  // killAnything is still on, yet the player is not switched off like the rock: the player's own
  // case takes precedence.
  k->OnTriggerEnter2D(body(p));
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_NE(world.gm->State, GameState::Playing);  // the game-over path
  EXPECT_EQ(world.analytics().count("GameOver"), 1);
}

}  // namespace
