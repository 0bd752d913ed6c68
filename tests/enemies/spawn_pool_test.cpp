#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/PooledEffect.h"
#include "common/SpawnSystemHelper.h"
#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
class SpawnPool : public ::testing::Test {
 protected:
  void SetUp() override { pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>(); }

  test::TestWorld world;
  SpawnSystemHelper* pool = nullptr;
};
}  // namespace

TEST_F(SpawnPool, HandsOutCopiesInTurnAndWrapsAround) {
  GameObject* spark = world.fromJson(R"({"name": "Spark", "rotation": 30})");
  SpawnSystemHelper::PreloadObject(spark, 3);
  // A reference to the pool's own list, whose order is the order of handing out.
  const auto& copies = pool->instantiatedObjects[spark->instanceId()];
  ASSERT_EQ(copies.size(), 3u);
  for (const auto& c : copies) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().position(), Vec3(0, 100, 0));  // parked out of sight
    EXPECT_NEAR(c->transform().localEulerAngles().z, 30, 1e-3);  // the template's rotation
  }
  std::vector<GameObject*> got;
  // Four requests against three copies move the cursor over 0, 1, 2 and back to 0. The fourth gets
  // copy 0 although it is still active: the pool reuses the oldest and does not grow.
  for (int i = 0; i < 4; ++i) got.push_back(SpawnSystemHelper::GetNextObject(spark, true));
  EXPECT_EQ(got[0], copies[0].get());
  EXPECT_EQ(got[1], copies[1].get());
  EXPECT_EQ(got[2], copies[2].get());
  EXPECT_EQ(got[3], copies[0].get());
  EXPECT_TRUE(got[0]->activeSelf());
  // The cursor now stands at index 1, and that copy has been on since the second request. It must
  // be off first, or the next check could not show that passing false leaves it off.
  got[1]->setActive(false);
  EXPECT_FALSE(SpawnSystemHelper::GetNextObject(spark, false)->activeSelf());  // copy 2, left off
}

TEST_F(SpawnPool, PreloadingAgainAppendsInCreationOrderAndKeepsTheCursor) {
  GameObject* dust = world.fromJson(R"({"name": "Dust"})");
  SpawnSystemHelper::PreloadObject(dust, 2);
  GameObject* first = SpawnSystemHelper::GetNextObject(dust, true);
  SpawnSystemHelper::PreloadObject(dust, 3);
  const auto& copies = pool->instantiatedObjects[dust->instanceId()];
  ASSERT_EQ(copies.size(), 5u);
  EXPECT_EQ(first, copies[0].get());
  // One copy was handed out before the second preload, so the cursor goes on at 1, runs through
  // the three new copies at 2 to 4 and wraps at five, not at the old size of two.
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(SpawnSystemHelper::GetNextObject(dust, true), copies[i].get());
  EXPECT_EQ(SpawnSystemHelper::GetNextObject(dust, true), copies[0].get());
}

TEST_F(SpawnPool, EqualLookingTemplatesArePooledApart) {
  // Both templates share a name, so only the instance id can keep their lists apart.
  GameObject* a = world.fromJson(R"({"name": "Puff"})");
  GameObject* b = world.fromJson(R"({"name": "Puff"})");
  SpawnSystemHelper::PreloadObject(a, 1);
  SpawnSystemHelper::PreloadObject(b, 1);
  EXPECT_NE(SpawnSystemHelper::GetNextObject(a, true), SpawnSystemHelper::GetNextObject(b, true));
}

TEST_F(SpawnPool, ATemplateNeverPreloadedGivesNothingAndOneErrorLine) {
  GameObject* ghost = world.fromJson(R"({"name": "Ghost"})");
  EXPECT_EQ(SpawnSystemHelper::GetNextObject(ghost, true), nullptr);
  EXPECT_EQ(world.errorCount(), 1);
  EXPECT_EQ(world.logCount("'Ghost' (ID:" + std::to_string(ghost->instanceId()) + ") hasn't been preloaded"), 1);
  // Preloaded with no copies: known, but nothing to hand out, and no crash.
  SpawnSystemHelper::PreloadObject(ghost, 0);
  EXPECT_EQ(SpawnSystemHelper::GetNextObject(ghost, true), nullptr);
  EXPECT_EQ(world.errorCount(), 1);
}

TEST_F(SpawnPool, UnloadDestroysEveryCopyAndForgetsTheTemplate) {
  GameObject* coin = world.fromJson(R"({"name": "Coin"})");
  SpawnSystemHelper::PreloadObject(coin, 3);
  // Copied by value, because unloading removes the pool's entry and a reference to it would
  // dangle.
  std::vector<Ref<GameObject>> copies = pool->instantiatedObjects[coin->instanceId()];
  SpawnSystemHelper::UnloadObjects(coin);
  world.step(1);
  for (const auto& c : copies) EXPECT_FALSE(c);
  // Asked with contains, since indexing a standard map would create the entry being looked for.
  EXPECT_FALSE(pool->instantiatedObjects.contains(coin->instanceId()));
  EXPECT_EQ(SpawnSystemHelper::GetNextObject(coin, true), nullptr);
  EXPECT_EQ(world.logCount("hasn't been preloaded"), 1);
  // Unloading what is not pooled is only a warning.
  SpawnSystemHelper::UnloadObjects(coin);
  EXPECT_EQ(world.logCount("aren't any preloaded objects for 'Coin'"), 1);
  EXPECT_EQ(world.errorCount(), 1);
}

TEST_F(SpawnPool, StartPreloadsTheListAndASecondPoolTakesOver) {
  GameObject* hit = world.fromJson(R"({"name": "Hit"})");
  // The lists are filled before the first frame, which is when the pool works through them.
  pool->objectsToPreload = {hit};
  pool->objectsToPreloadTimes = {4};
  EXPECT_FALSE(SpawnSystemHelper::AllObjectsLoaded());
  world.step(1);
  EXPECT_TRUE(SpawnSystemHelper::AllObjectsLoaded());
  EXPECT_EQ(pool->instantiatedObjects[hit->instanceId()].size(), 4u);

  auto* second = world.create("SecondPool")->addComponent<SpawnSystemHelper>();
  EXPECT_EQ(world.logCount("only one spawn pool per scene"), 1);
  EXPECT_EQ(SpawnSystemHelper::Instance.get(), second);
  // A list longer than its counts is reported, and the extra templates get no copies.
  second->objectsToPreload = {hit, hit};
  second->objectsToPreloadTimes = {1};
  world.step(1);
  EXPECT_EQ(world.logCount("only 1 copy counts"), 1);
  EXPECT_EQ(second->instantiatedObjects[hit->instanceId()].size(), 1u);
}

TEST(PooledEffects, SwitchOffAfterTheirLifeAndStartAfreshWhenHandedOutAgain) {
  test::TestWorld world;
  auto* pool = world.create("SpawnPool")->addComponent<SpawnSystemHelper>();
  (void)pool;
  GameObject* puff = world.fromJson(R"({"name": "Puff"})");
  puff->addComponent<PooledEffect>()->lifeTime = 0.25f;
  puff->setActive(false);
  SpawnSystemHelper::PreloadObject(puff, 1);
  GameObject* copy = SpawnSystemHelper::GetNextObject(puff, true);
  world.stepSeconds(0.2f);
  EXPECT_TRUE(copy->activeSelf());
  world.stepSeconds(0.1f);
  EXPECT_FALSE(copy->activeSelf());  // back in the pool
  EXPECT_EQ(SpawnSystemHelper::GetNextObject(puff, true), copy);
  // If the timer had run on from the first use, the copy would already be off here.
  world.stepSeconds(0.2f);
  EXPECT_TRUE(copy->activeSelf());  // a full life again
}
