// The tornado and spread emitters, and the spawn pool as the boss shots use it.
#include <algorithm>
#include <cmath>

#include "BossWorld.h"
#include "bosses/ShotPool.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "combat/Projectile.h"

namespace bosstest {
namespace {

// Launch angles in degrees (0 = right, counter-clockwise, in [0, 360)), sorted.
std::vector<int> anglesOf(const std::vector<host::GameObject*>& shots) {
  std::vector<int> out;
  for (host::GameObject* s : shots) {
    const host::Vec2 d = s->getComponent<Projectile>()->Direction();
    int a = static_cast<int>(std::lround(std::atan2(d.y, d.x) * host::kRad2Deg));
    out.push_back((a + 360) % 360);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class EmitterTest : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    ground();
    hero({40, 0});
  }
};

TEST_F(EmitterTest, SpreadFiresItsRingAndGoesBackToThePool) {
  struct Case {
    int bullets;
    std::vector<int> angles;
  } cases[] = {{4, {0, 90, 180, 270}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bullets);
    host::GameObject* spread = templ("Spread");
    ShotLauncher* l = launcher("Spread", {5, 4}, ", \"numberBullet\": " + std::to_string(c.bullets));
    world.step(2);  // placed, then fired in its first frame
    const auto orbs = live(templ("Orb"));
    EXPECT_EQ(anglesOf(orbs), c.angles);
    for (host::GameObject* orb : orbs) {
      // Shot from where the emitter was placed, not from where its pool copy waited.
      EXPECT_NEAR(at(orb).x, 5, 0.2f);
      EXPECT_NEAR(at(orb).y, 4, 0.2f);
      EXPECT_EQ(orb->getComponent<Projectile>()->Damage, 50);
    }
    EXPECT_TRUE(live(spread).empty()) << "the emitter switched itself off";
    for (host::GameObject* orb : orbs) orb->setActive(false);
    l->gameObject()->setActive(false);
  }
}

TEST_F(EmitterTest, SpreadTakenFromThePoolSwitchedOnFiresFromWhereItIsThenPlaced) {
  // As the boss takes it: handed out switched on, placed afterwards.
  host::GameObject* spread = templ("Spread");
  SpawnSystemHelper::PreloadObject(spread, 1);
  SpawnSystemHelper::PreloadObject(templ("Orb"), 10);
  host::GameObject* copy = SpawnSystemHelper::GetNextObject(spread, true);
  copy->transform().setPosition({5, 4, 0});
  world.step(1);
  const auto orbs = live(templ("Orb"));
  ASSERT_EQ(orbs.size(), 10u);
  for (host::GameObject* orb : orbs) EXPECT_LT(host::Vec2::distance(at(orb), {5, 4}), 0.2f);
}

TEST_F(EmitterTest, TornadoFiresRightAndLeftOrOnlyRight) {
  struct Case {
    bool twoWays;
    std::vector<int> angles;
  } cases[] = {{true, {0, 180}}, {false, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twoWays);
    ShotLauncher* l = launcher("Tornado", {0, 1}, std::string(", \"TA_twoDirection\": ") +
                                                     (c.twoWays ? "true" : "false") + R"(, "bulletSpeed": 5)");
    world.step(2);
    const auto shots = live(templ("TornadoShot"));
    EXPECT_EQ(anglesOf(shots), c.angles);
    const host::Vec2 start = shots.empty() ? host::Vec2{} : at(shots[0]);
    seconds(1);
    for (host::GameObject* s : shots) {
      EXPECT_EQ(s->getComponent<Projectile>()->Damage, 50);
      EXPECT_EQ(s->getComponent<Projectile>()->Speed, 5);
    }
    if (!shots.empty()) EXPECT_NEAR(std::abs(at(shots[0]).x - start.x), 5, 0.15f) << "5 units in a second";
    for (host::GameObject* s : shots) s->setActive(false);
    l->gameObject()->setActive(false);
  }
}

TEST_F(EmitterTest, OrbHittingTheHeroIsNamedAsWhatHurtIt) {
  player->transform().setPosition({3, 0, 0});
  launcher("Spread", {0, 0.7f}, R"(, "numberBullet": 1, "damagePerBullet": 25)");
  seconds(1);
  EXPECT_EQ(player->Health(), 75);
  EXPECT_EQ(player->hurtBy(), "Orb");
  EXPECT_EQ(liveBossShots(), 0);
}

TEST_F(EmitterTest, TemplateMissingFromThePoolIsReportedOnce) {
  host::GameObject* orphan = world.fromJson(R"({"name": "Unpooled", "components": [{"type": "SimpleProjectile"}]})");
  orphan->setActive(false);
  host::GameObject* emitter = world.fromJson(R"({"name": "Emitter", "components": [{"type": "SpreadBullet",
      "numberBullet": 3}]})");
  emitter->setActive(false);
  emitter->getComponent<SpreadBullet>()->projectile = orphan;
  for (int i = 0; i < 2; ++i) {
    emitter->setActive(true);  // fires in its next frame and switches itself off
    world.step(1);
  }
  EXPECT_EQ(world.logCount("'Unpooled'"), 1);
  EXPECT_EQ(world.logCount("hasn't been preloaded"), 1);
}

TEST_F(EmitterTest, PoolTooSmallHandsOutALiveCopyAndSaysSoOnce) {
  host::GameObject* orb = templ("Orb");
  SpawnSystemHelper::PreloadObject(orb, 2);
  host::GameObject* owner = world.create("Owner");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(shotpool::fireProjectile(orb, owner, {0, 5}, 90, 10, 1));
  EXPECT_EQ(live(orb).size(), 2u);
  EXPECT_EQ(world.logCount("taken over"), 1);
}

}  // namespace
}  // namespace bosstest
