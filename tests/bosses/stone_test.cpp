// Thrown stones: their aim, homing, contact with the hero and being shot down.
#include "BossWorld.h"
#include "bosses/ChasingStone.h"
#include "bosses/TouchDamageToPlayer.h"
#include "combat/Projectile.h"

namespace bosstest {
namespace {

class StoneTest : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    ground();
    stoneTemplate = templ("Stone");
    SpawnSystemHelper::PreloadObject(stoneTemplate, 2);
    SpawnSystemHelper::PreloadObject(templ("StonePuff"), 2);
  }
  // A pooled stone at `from`, optionally set up with Init, then switched on.
  ChasingStone* throwStone(host::Vec2 from, bool init, float yOffset = 0, float xOffset = 0, bool radar = false) {
    host::GameObject* o = SpawnSystemHelper::GetNextObject(stoneTemplate, false);
    o->transform().setPosition(from);
    auto* stone = o->getComponent<ChasingStone>();
    if (init) stone->Init(yOffset, xOffset, radar);
    o->setActive(true);
    return stone;
  }
  host::GameObject* stoneTemplate = nullptr;
};

TEST_F(StoneTest, HomingStoneThatReachesTheHeroGoesOnAlongItsFirstDirection) {
  hero({0, 0});
  // Aimed 3 above the hero, homing: it flies at the hero itself, then on along the first aim.
  ChasingStone* stone = throwStone({-4, 0}, true, 3, 0, true);
  const host::Vec2 first = stone->direction;
  EXPECT_NEAR(first.x, 0.8f, 1e-4f);
  EXPECT_NEAR(first.y, 0.6f, 1e-4f);
  // Without its contact damage the stone does not break on the hero: its path is what counts here.
  stone->getComponent<TouchDamageToPlayer>()->setEnabled(false);
  seconds(2.5f);  // 4 units at 2..3 units/s
  ASSERT_FALSE(stone->isChasingPlayer);
  player->transform().setPosition({3, 0, 0});  // the hero moves away: the stone does not follow
  const host::Vec2 before = at(stone);
  seconds(0.5f);
  const host::Vec2 moved = at(stone) - before;
  EXPECT_NEAR(moved.x / moved.length(), first.x, 1e-3f);
  EXPECT_NEAR(moved.y / moved.length(), first.y, 1e-3f);
}

TEST_F(StoneTest, StoneWithoutInitFliesAtWhereTheHeroStoodAtItsStartUp) {
  hero({4, 0});
  ChasingStone* stone = throwStone({0, 3}, false);
  world.step(1);  // its start-up
  player->transform().setPosition({-4, 0, 0});
  seconds(0.5f);
  const host::Vec2 moved = at(stone) - host::Vec2{0, 3};
  EXPECT_NEAR(moved.x / moved.length(), 0.8f, 1e-3f);
  EXPECT_NEAR(moved.y / moved.length(), -0.6f, 1e-3f);
}

TEST_F(StoneTest, StoneWithNothingToAimAtFallsStraightDown) {
  hero({0, 0});
  struct Case {
    const char* what;
    host::Vec2 from;
    bool init;
    float yOffset;
  } cases[] = {{"aimed by Init at its own position", {0, 2}, true, 2},
               {"no Init, thrown from the hero's own position", {0, 0}, false, 0}};
  for (const Case& c : cases) {
    ChasingStone* stone = throwStone(c.from, c.init, c.yOffset);
    stone->getComponent<TouchDamageToPlayer>()->setEnabled(false);
    world.step(1);
    const host::Vec2 start = at(stone);
    seconds(0.2f);
    EXPECT_EQ(at(stone).x, start.x) << c.what;
    EXPECT_LT(at(stone).y, start.y - 0.3f) << c.what;
    stone->gameObject()->setActive(false);
  }
}

TEST_F(StoneTest, StoneTouchingTheHeroHurtsItBy30AndBreaks) {
  hero({0, 0});
  ChasingStone* stone = throwStone({-2, 0.7f}, true, 0.7f);
  seconds(1.5f);
  EXPECT_EQ(player->Health(), 70);
  EXPECT_EQ(player->hurtBy(), "Stone");
  EXPECT_FALSE(stone->gameObject()->activeSelf());
  EXPECT_EQ(handedOut(templ("StonePuff")), 1) << "the break puff";
}

TEST_F(StoneTest, DartShootsAStoneDown) {
  hero({-6, 0});
  ChasingStone* stone = throwStone({0, 1}, true, 1, -6);
  world.step(1);
  host::GameObject* dartTemplate = host::Resources::loadTemplate("prefabs/combat/Dart");
  Projectile::Preload(dartTemplate, 1);
  host::GameObject* dart = SpawnSystemHelper::GetNextObject(dartTemplate, false);
  dart->transform().setPosition({-4, 1, 0});
  dart->getComponent<Projectile>()->Initialize(player->gameObject(), {1, 0}, {0, 0}, false, false, 30, 10);
  dart->setActive(true);
  seconds(0.5f);
  EXPECT_FALSE(stone->gameObject()->activeSelf());
  EXPECT_FALSE(dart->activeSelf());
  EXPECT_EQ(player->Health(), 100);
}

TEST_F(StoneTest, ThrowerRemovesItsStonesAfterTheirTimeToLive) {
  hero({30, 0});
  launcher("Stone", {0, 5}, R"(, "timeToLive": 1)");
  seconds(0.9f);
  EXPECT_EQ(liveBossShots(), 1);
  seconds(0.2f);
  EXPECT_EQ(liveBossShots(), 0);
}

}  // namespace
}  // namespace bosstest
