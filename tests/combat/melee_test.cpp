#include <gtest/gtest.h>

#include "CombatWorld.h"
#include "combat/MeleeAttack.h"
#include "combat/SimpleProjectile.h"
#include "flow/GlobalValue.h"
#include "host/data/Resources.h"
#include "player/Player.h"

using namespace host;
using combattest::CombatWorld;
using combattest::Dummy;

namespace {

// Supplies the armed player. The world has no floor unless a test adds one, so a player stands on
// the ground only where a Ground box is built.
class Melee : public ::testing::Test {
 protected:
  CombatWorld world;

  // The player with its sword, feet at `at`, playing; the blade point 0.7 ahead at chest height.
  Player* player(Vec2 at = {0, 0}) {
    std::ostringstream j;
    j << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << at.x << ", " << at.y
      << R"(], "components": [
        {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
        {"type": "Controller2D", "collisionMask": ["Ground"]},
        {"type": "Player", "allowMeleeAttack": true, "maxHealth": 100},
        {"type": "MeleeAttack", "CollisionMask": ["Enemies", "Projectile"], "damageToGive": 30,
         "pushObject": [3, 2], "areaSize": 0.6, "MeleePoint": {"object": "MeleePoint"}}],
        "children": [{"name": "MeleePoint", "position": [0.7, 0.75]}]})";
    Player* p = world.fromJson(j.str())->getComponent<Player>();
    // The game manager has to know the player and the player has to be set playing before the step
    // that starts its components.
    world.gm->Player = p;
    p->IPlay();
    world.step(1);
    return p;
  }
  MeleeAttack* sword(Player* p) { return p->getComponent<MeleeAttack>(); }
};

// The combo has two steps. Further attacks stay at step 2 instead of wrapping to 1, until ComboEnd
// sets the count to 0.
TEST_F(Melee, ComboStepsUntilItsEnd) {
  MeleeAttack* m = sword(player());
  m->Attack();
  EXPECT_EQ(m->currentCombo, 1);
  m->Attack();
  EXPECT_EQ(m->currentCombo, 2);
  m->Attack();  // at the last step until the animation ends it
  EXPECT_EQ(m->currentCombo, 2);
  m->ComboEnd();
  EXPECT_EQ(m->currentCombo, 0);
  m->Attack();
  EXPECT_EQ(m->currentCombo, 1);
}

// A combo whose end event does not come would leave the count at its last step for good, so a
// timer and a hurt both reset it.
TEST_F(Melee, AComboCutShortEndsByItselfAndOnAHurt) {
  Player* p = player();
  MeleeAttack* m = sword(p);
  // No animation closes these steps (a clip without its end event).
  p->MeleeAttack();
  p->MeleeAttack();
  ASSERT_EQ(m->currentCombo, 2);
  world.stepSeconds(1.1f);  // the timer of two steps ran out
  EXPECT_EQ(m->currentCombo, 0);
  p->MeleeAttack();
  EXPECT_EQ(m->currentCombo, 1);

  // Lets the single open step run out, so that the next attack counts as step 1 and not as step 2.
  world.stepSeconds(1);
  p->MeleeAttack();
  ASSERT_EQ(m->currentCombo, 1);
  // 10 of 100 health: the player is hurt but lives, and can attack again afterwards.
  p->TakeDamage(10, {0, 0}, world.create("Enemy"), {0, 0, 0});
  world.step(2);
  EXPECT_EQ(m->currentCombo, 0);  // hurt in the middle of the step
  p->MeleeAttack();
  EXPECT_EQ(m->currentCombo, 1);
}

// The search for targets returns colliders, not victims. One that cannot be hurt must not use up
// the single hit, and one victim with two colliders must not be struck twice.
TEST_F(Melee, ABlowStrikesEachDamageableObjectOnce) {
  MeleeAttack* m = sword(player());
  world.box("Crate", {0.7f, 0.75f}, {0.4f, 0.4f}, "Enemies");  // first in the circle, harmless
  Dummy* first = world.dummy({0.9f, 0.75f}, "Enemies", {0.4f, 0.4f});
  Dummy* second = world.dummy({0.5f, 0.75f}, "Enemies", {0.4f, 0.4f});
  // A second collider on the first target.
  first->gameObject()->addComponent<BoxCollider2D>()->setSize({0.2f, 0.2f});

  // A single-target blow passes over the crate, hits the first dummy and stops there.
  m->multiDamage = false;
  m->Check4Hit();
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 0);

  m->multiDamage = true;
  m->Check4Hit();
  EXPECT_EQ(first->hits, 2);  // once per blow, not once per collider
  EXPECT_EQ(second->hits, 1);
  EXPECT_EQ(second->damage, 30);
  EXPECT_EQ(second->force, Vec2(3, 2));
  EXPECT_EQ(second->instigator, m->gameObject());
  EXPECT_EQ(second->point, Vec3(0, 0, 0));
}

// The fraction of the upgrade is dropped: 30 + 12 = 42, not 42.7 or 43.
TEST_F(Melee, TheSwordUpgradeAddsItsWholePart) {
  GlobalValue::UpgradeItemPower("sword", 12.7f);
  MeleeAttack* m = sword(player());
  Dummy* d = world.dummy({0.8f, 0.75f}, "Enemies", {0.4f, 0.4f});
  m->Check4Hit();
  EXPECT_EQ(d->damage, 42);
}

// A reflected dart changes its speed and what it can hit. Since copies are used again, both
// changes must be undone at the next throw.
TEST_F(Melee, AReflectedEnemyDartHurtsEnemiesAndFliesAsItsTemplateWhenReused) {
  Player* p = player();
  GameObject* enemyDart = world.templateFrom(R"({"name": "EnemyDart", "layer": "Projectile", "components": [
      {"type": "BoxCollider2D", "size": [0.4, 0.1]},
      {"type": "SimpleProjectile", "Speed": 6, "LayerCollision": ["Ground", "Player"]}]})");
  GameObject* archer = world.dummy({6, 0.75f})->gameObject();
  GameObject* shot = world.engine().instantiate(*enemyDart, Vec3(2, 0.75f, 0), Quat{});
  auto* dart = shot->getComponent<SimpleProjectile>();
  // The last argument is the speed. Initialize comes before setActive in both throws, so the dart
  // is switched on with its thrower and direction already set.
  dart->Initialize(archer, {-1, 0}, {0, 0}, false, false, 10, 8);
  shot->setActive(true);
  // 0.15 s at speed 8 is 1.2 units, which takes the dart from x 2 to about 0.8, next to the blade
  // point at 0.7.
  world.stepSeconds(0.15f);  // flying at the player, inside the blade's reach
  ASSERT_TRUE(shot->activeSelf());
  sword(p)->Check4Hit();
  // The direction stays to the left and the speed turns negative, so the dart flies right, back to
  // the archer at x 6.
  EXPECT_EQ(dart->Speed, -8);
  EXPECT_EQ(p->Health(), 100);
  world.stepSeconds(1);
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(archer->getComponent<Dummy>()->hits, 1);  // its own thrower

  // The archer throws the same copy again: as its template made it.
  shot->transform().setPosition({5, 0.75f, 0});
  // A speed of -1 means none is given, so the template's 6 has to return, not the -8 left by the
  // reflection.
  dart->Initialize(archer, {-1, 0}, {0, 0}, false, false, 10, -1);
  shot->setActive(true);
  EXPECT_EQ(dart->Speed, 6);
  EXPECT_EQ(uint32_t(dart->LayerCollision), LayerMask::GetMask({"Ground", "Player"}));
}

// The shipped shots can be struck: the sword sends an enemy bolt or bubble back, a dart shoots
// one down, and the striker's own dart flies on through its blade.
TEST_F(Melee, ShippedEnemyShotsAreStruckByTheSwordAndShotDownByADart) {
  Resources::setRoots({CombatWorld::assetsDir()});
  GameObject* dartTemplate = Resources::loadTemplate("prefabs/combat/Dart");
  ASSERT_TRUE(dartTemplate);
  for (const char* prefab : {"prefabs/enemies/EnemyBolt", "prefabs/enemies/EnemyBubble"}) {
    SCOPED_TRACE(prefab);
    GameObject* templ = Resources::loadTemplate(prefab);
    ASSERT_TRUE(templ);
    Player* p = player();
    GameObject* archer = world.dummy({6, 0.75f})->gameObject();
    GameObject* shot = world.engine().instantiate(*templ, Vec3(1, 0.75f, 0), Quat{});
    auto* bolt = shot->getComponent<SimpleProjectile>();
    bolt->Initialize(archer, {-1, 0}, {0, 0}, false, false, 10, 0.5f);
    shot->setActive(true);
    world.step(1);
    sword(p)->Check4Hit();
    EXPECT_LT(bolt->Speed, 0) << "sent back";
    shot->setActive(false);

    // A dart of the player's, thrown through the blade and at a shot further on.
    GameObject* dart = world.engine().instantiate(*dartTemplate, Vec3(0.6f, 0.75f, 0), Quat{});
    auto* own = dart->getComponent<SimpleProjectile>();
    own->Initialize(p->gameObject(), {1, 0}, {0, 0}, false, false, 30, 10);
    dart->setActive(true);
    sword(p)->Check4Hit();
    EXPECT_GT(own->Speed, 0) << "the striker's own dart is not turned";
    GameObject* second = world.engine().instantiate(*templ, Vec3(3, 0.75f, 0), Quat{});
    second->getComponent<SimpleProjectile>()->Initialize(archer, {-1, 0}, {0, 0}, false, false, 10, 0.5f);
    second->setActive(true);
    world.stepSeconds(0.4f);
    EXPECT_FALSE(second->activeSelf()) << "shot down";
    EXPECT_FALSE(dart->activeSelf());
    for (GameObject* o : {shot, dart, second, archer, p->gameObject()}) world.engine().destroy(o);
    world.step(1);
  }
}

TEST_F(Melee, HoldsThePlayerStillOnlyOnTheGround) {
  world.box("Ground", {0, -0.5f}, {20, 1});
  // The ground's top is at y 0 and the feet start 0.01 above it; the steps let the player settle,
  // so that isGrounded is true.
  Player* p = player({0, 0.01f});
  world.step(3);
  ASSERT_TRUE(p->isGrounded());
  p->MeleeAttack();
  EXPECT_TRUE(p->forceStannding);
  world.stepSeconds(0.25f);
  EXPECT_FALSE(p->forceStannding);

  Player* flying = player({5, 4});
  sword(flying)->ComboEnd();
  ASSERT_FALSE(flying->isGrounded());
  flying->MeleeAttack();
  EXPECT_FALSE(flying->forceStannding);
  // The attack itself still counts in the air; only the hold is left out.
  EXPECT_EQ(sword(flying)->currentCombo, 1);
}

}  // namespace
