// Saved progress: keys, defaults, clamped dart reads, the dart capacity, scroll keys, first-run
// stock, and that a refused write reaches the caller.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "flow/FlowWorld.h"
#include "host/prefs/MemoryPrefStore.h"

namespace {

// The fixture is built anew for each test. Tests write through GlobalValue's static functions and
// read back through world.prefs(), or the other way round, so both must look at the same store.
class ProgressTest : public ::testing::Test {
 protected:
  // The component has been added but has not started yet: that takes a world step. Tests can
  // therefore set its fields first, and the tests that never step keep the built-in dart capacity.
  DefaultValue* addTuning() { return world.create("Tuning")->addComponent<DefaultValue>(); }
  test::FlowWorld world;
};

// The total has three sources in turn: a stored value wins, then the tuning object's defaultCoin,
// and 99999 when the scene has no such object. The 100 below is the component's own initial value.
TEST_F(ProgressTest, CoinTotalDefaultsToTheTuningValueOrToTestPlayCoins) {
  EXPECT_EQ(GlobalValue::SavedCoins(), 99999);
  DefaultValue* tuning = addTuning();
  EXPECT_EQ(GlobalValue::SavedCoins(), 100);
  tuning->defaultCoin = 250;  // looked up at every read
  EXPECT_EQ(GlobalValue::SavedCoins(), 250);
  EXPECT_FALSE(world.prefs().hasKey("Coins"));  // a default is never written
  GlobalValue::SavedCoins(7);
  EXPECT_EQ(GlobalValue::SavedCoins(), 7);
}

// No tuning object exists here, so these are the fallbacks in code. The dart default of 3 lies
// below the capacity of 6, so the clamp on reading does not touch it.
TEST_F(ProgressTest, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(GlobalValue::SaveLives(), 6);
  EXPECT_EQ(GlobalValue::Bullets(), 3);
  EXPECT_EQ(GlobalValue::powerBullet(), 0);
  EXPECT_EQ(GlobalValue::storeGod(), 0);
  EXPECT_EQ(GlobalValue::Attempt(), 0);
  EXPECT_EQ(GlobalValue::Scroll(), 0);
  EXPECT_EQ(GlobalValue::LevelHighest(), 1);
  EXPECT_FALSE(GlobalValue::isSetDefaultValue());
  EXPECT_FALSE(GlobalValue::isOpenRateButton());
  EXPECT_EQ(GlobalValue::UpgradedItem("sword"), 0);
  EXPECT_EQ(GlobalValue::UpgradeItemPower("sword"), 0.0f);
}

// The key texts are spelled out because a getter and setter that changed their key together would
// still agree with each other, while progress saved under the old key would no longer be found.
TEST_F(ProgressTest, ValuesGoUnderTheirKeys) {
  GlobalValue::powerBullet(2);
  GlobalValue::storeGod(3);
  GlobalValue::LevelHighest(9);
  // The bare item name is the key of the upgrade level, and the power adds a suffix to it: "dart"
  // and "dartUpgradeItemPower" are separate entries.
  GlobalValue::UpgradedItem("dart", 4);
  GlobalValue::UpgradeItemPower("dart", 1.5f);
  GlobalValue::isOpenRateButton(true);
  EXPECT_EQ(world.prefs().getInt("powerBullet"), 2);
  EXPECT_EQ(world.prefs().getInt("storeGod"), 3);
  EXPECT_EQ(world.prefs().getInt("LevelHighest"), 9);
  EXPECT_EQ(world.prefs().getInt("dart"), 4);
  EXPECT_EQ(world.prefs().getFloat("dartUpgradeItemPower"), 1.5f);
  EXPECT_EQ(world.prefs().getInt("isOpenRateButton"), 1);
  // A flag reads true only for a stored 1.
  world.prefs().setInt("isSetDefaultValue", 2);
  EXPECT_FALSE(GlobalValue::isSetDefaultValue());
}

TEST_F(ProgressTest, LivesAreNeverStoredBelowZero) {
  GlobalValue::SaveLives(-1);
  // The fallback of 42 tells a stored 0 from an absent key, which would read as 42.
  EXPECT_EQ(world.prefs().getInt("SaveLives", 42), 0);
  GlobalValue::SaveLives(4);
  EXPECT_EQ(GlobalValue::SaveLives(), 4);
}

// The base capacity is 6. An upgrade of 2.9 adds 2, since the fraction is cut off, giving 8 where
// rounding would give 9.
TEST_F(ProgressTest, DartCapacityAddsTheTruncatedHolderUpgrade) {
  EXPECT_EQ(GlobalValue::getDartLimited(), 6);
  GlobalValue::UpgradeItemPower("dartHoler", 2.9f);
  EXPECT_EQ(GlobalValue::getDartLimited(), 8);
  struct Case {
    int stored, reads;
  } cases[] = {{11, 8}, {8, 8}, {5, 5}, {0, 0}, {-4, 0}, {INT_MAX, 8}};
  // With a capacity of 8, reads are held to 0..8: 11 and INT_MAX read as 8, -4 reads as 0, and 5
  // passes unchanged.
  for (const Case& c : cases) {
    world.prefs().setInt("Bullets", c.stored);
    EXPECT_EQ(GlobalValue::Bullets(), c.reads) << "stored " << c.stored;
  }
  // The stored value itself is kept: only reads clamp.
  GlobalValue::Bullets(11);
  EXPECT_EQ(world.prefs().getInt("Bullets"), 11);
}

// Converting a float that does not fit an int is undefined in C++, so the stored upgrade has to be
// checked before the cast. Infinity counts as no upgrade (6), 1e30 saturates at INT_MAX, and -100
// would give -94 and is raised to 0.
TEST_F(ProgressTest, DamagedCapacityUpgradeKeepsTheCapacitySane) {
  world.prefs().setFloat("dartHolerUpgradeItemPower", INFINITY);
  EXPECT_EQ(GlobalValue::getDartLimited(), 6);
  world.prefs().setFloat("dartHolerUpgradeItemPower", 1e30f);
  EXPECT_EQ(GlobalValue::getDartLimited(), INT_MAX);
  world.prefs().setFloat("dartHolerUpgradeItemPower", -100.0f);
  EXPECT_EQ(GlobalValue::getDartLimited(), 0);
}

// The key is the prefix, the level and the scroll number with nothing between them, so level 7 and
// scroll 2 give "AteScroll72".
TEST_F(ProgressTest, ScrollKeysAreLevelAndScrollDigits) {
  EXPECT_EQ(GlobalValue::ScrollKey(12, 3), "AteScroll123");
  // The one-argument calls below take their level from this static, so it has to be set before
  // them.
  GlobalValue::levelPlaying = 7;
  GlobalValue::SetScrollLevelAte(2);
  EXPECT_EQ(world.prefs().getInt("AteScroll72"), 1);
  EXPECT_TRUE(GlobalValue::IsScrollLevelAte(7, 2));
  EXPECT_TRUE(GlobalValue::IsScrollLevelAte(2));
  EXPECT_FALSE(GlobalValue::IsScrollLevelAte(7, 1));
  EXPECT_FALSE(GlobalValue::IsScrollLevelAte(1));
}

TEST_F(ProgressTest, FirstRunStockIsWrittenOnceFromTheTuningObject) {
  DefaultValue* tuning = addTuning();
  tuning->defaultBullet = 4;
  tuning->defaultPowerBullet = 2;
  tuning->defaultGodItem = 1;
  tuning->defaultLives = 5;
  GlobalValue::SetDefaultValues();
  EXPECT_TRUE(GlobalValue::isSetDefaultValue());
  EXPECT_EQ(world.prefs().getInt("Bullets"), 4);
  EXPECT_EQ(GlobalValue::powerBullet(), 2);
  EXPECT_EQ(GlobalValue::storeGod(), 1);
  EXPECT_EQ(GlobalValue::SaveLives(), 5);
  // Coins are left out of the stock because their default is looked up at each read; storing it
  // would freeze the tuning value.
  EXPECT_FALSE(world.prefs().hasKey("Coins"));

  // A value different from the tuning's 5 shows whether the second call writes again.
  GlobalValue::SaveLives(1);
  GlobalValue::SetDefaultValues();  // not a first run any more
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
}

TEST_F(ProgressTest, UnlimitedDartsStartWithTheFullIntegerAndReadAsTheCapacity) {
  addTuning()->defaultBulletMax = true;
  GlobalValue::SetDefaultValues();
  // The stored number is INT_MAX, far above the capacity. The clamp in Bullets() turns it into a
  // full load at whatever the capacity is when it is read.
  EXPECT_EQ(world.prefs().getInt("Bullets"), 2147483647);
  EXPECT_EQ(GlobalValue::Bullets(), GlobalValue::getDartLimited());
}

// The flag is set even when there was nothing to copy. The stock keys stay absent, so reads go on
// giving the defaults in code.
TEST_F(ProgressTest, FirstRunWithoutTuningObjectOnlySetsTheFlag) {
  GlobalValue::SetDefaultValues();
  EXPECT_TRUE(GlobalValue::isSetDefaultValue());
  EXPECT_FALSE(world.prefs().hasKey("Bullets"));
  EXPECT_FALSE(world.prefs().hasKey("SaveLives"));
}

TEST_F(ProgressTest, TuningObjectCopiesItsDartCapacityWhenItStarts) {
  DefaultValue* tuning = addTuning();
  tuning->normalBulletLimited = 10;
  // The static still holds its own 6: setting the component's field does nothing until the
  // component starts in the step below.
  EXPECT_EQ(GlobalValue::normalBulletLimited, 6);
  world.step(1);
  EXPECT_EQ(GlobalValue::normalBulletLimited, 10);
  EXPECT_EQ(GlobalValue::getDartLimited(), 10);
}

// A store that refuses every write, as a full disk would.
class RefusingStore final : public host::PrefStore {
 public:
  // Reads hand back the caller's fallback, as an empty store would, so only writes show the
  // refusal.
  int getInt(std::string_view, int d) const override { return d; }
  float getFloat(std::string_view, float d) const override { return d; }
  std::string getString(std::string_view, std::string_view d) const override { return std::string(d); }
  void setInt(std::string_view, int) override { throw host::PrefStoreError(); }
  void setFloat(std::string_view, float) override { throw host::PrefStoreError(); }
  void setString(std::string_view, std::string_view) override { throw host::PrefStoreError(); }
  bool hasKey(std::string_view) const override { return false; }
  void deleteKey(std::string_view) override {}
  void deleteAll() override {}
};

TEST_F(ProgressTest, RefusedWriteReachesTheCaller) {
  // The installed store replaces the one the fixture's world set up, so from here on GlobalValue
  // talks to the refusing one.
  host::Prefs::install(std::make_unique<RefusingStore>());
  EXPECT_THROW(GlobalValue::SavedCoins(5), host::PrefStoreError);
  EXPECT_THROW(GlobalValue::UpgradeItemPower("sword", 1), host::PrefStoreError);
  EXPECT_EQ(GlobalValue::Bullets(), 3);  // reads still answer
}

}  // namespace
