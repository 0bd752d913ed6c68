// Behaviour every preference store shares, run against both backends.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "TestSupport.h"
#include "host/core/Log.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/SqlitePrefStore.h"

using namespace host;

namespace {

// A backend needs no common base: the fixture calls make() through its template parameter, so a
// further backend has to offer the same call and be default constructible.
struct MemoryBackend {
  std::unique_ptr<PrefStore> make() { return std::make_unique<MemoryPrefStore>(); }
};
struct SqliteBackend {
  prefs_test::TempDir dir;
  std::unique_ptr<PrefStore> make() { return std::make_unique<SqlitePrefStore>(dir.path / "prefs.sqlite"); }
};

template <class Backend>
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    store = backend.make();
  }
  void TearDown() override { Log::setEcho(true); }
  // Declared before store on purpose: members are destroyed in reverse order, so the store closes
  // before the SQLite backend's scratch folder goes away.
  Backend backend;
  std::unique_ptr<PrefStore> store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefStoreTest, Backends);

TYPED_TEST(PrefStoreTest, ValuesRoundTripAndAbsentKeysGiveTheDefault) {
  // The explicit this-> is needed because the fixture is a template base, whose members are not
  // found by plain name lookup.
  PrefStore& s = *this->store;
  EXPECT_EQ(s.getInt("Coins", 99999), 99999);
  EXPECT_EQ(s.getFloat("swordUpgradeItemPower", 1.5f), 1.5f);
  EXPECT_EQ(s.getString("name", "none"), "none");
  EXPECT_FALSE(s.hasKey("Coins"));

  s.setInt("max", INT_MAX);
  s.setInt("min", INT_MIN);
  // 2.9 has no exact binary form, and the check below compares with ==, so a backend that rounds
  // the float on its way through storage fails here.
  s.setFloat("power", 2.9f);
  s.setFloat("infinite", std::numeric_limits<float>::infinity());
  s.setString("empty", "");
  s.setString("text", "Ünïcödé ✓ 12");
  s.setString("", "empty key is a key");
  // The length of 3 keeps the embedded NUL; without it the string would end at "a" and the case
  // would test nothing special.
  const std::string withNul("a\0b", 3);
  s.setString("nul", withNul);

  EXPECT_EQ(s.getInt("max"), INT_MAX);
  EXPECT_EQ(s.getInt("min"), INT_MIN);
  EXPECT_EQ(s.getFloat("power"), 2.9f);
  EXPECT_EQ(s.getFloat("infinite"), std::numeric_limits<float>::infinity());
  // The non-empty default tells a stored empty string apart from an absent key.
  EXPECT_EQ(s.getString("empty", "default"), "");
  EXPECT_TRUE(s.hasKey("empty"));
  EXPECT_EQ(s.getString("text"), "Ünïcödé ✓ 12");
  EXPECT_EQ(s.getString(""), "empty key is a key");
  EXPECT_EQ(s.getString("nul"), withNul);
}

// One key space: the last write decides the key's type; other types read as absent.
TYPED_TEST(PrefStoreTest, AKeyHoldsOneValueOfOneType) {
  PrefStore& s = *this->store;
  s.setInt("k", 7);
  // The fallback differs from the stored 7, so a store that converted the int would give 7.0 and
  // be caught.
  EXPECT_EQ(s.getFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(s.getString("k", "d"), "d");

  s.setString("k", "12");
  EXPECT_EQ(s.getInt("k", -1), -1) << "a numeric-looking string is not an int";
  EXPECT_EQ(s.getString("k"), "12");

  s.setFloat("k", 3.0f);
  EXPECT_EQ(s.getInt("k", -1), -1) << "a whole float is not an int";
  EXPECT_EQ(s.getFloat("k"), 3.0f);
  EXPECT_TRUE(s.hasKey("k"));
}

TYPED_TEST(PrefStoreTest, DeleteKeyAndDeleteAll) {
  PrefStore& s = *this->store;
  s.setInt("a", 1);
  s.setFloat("b", 2.0f);
  s.setString("c", "3");
  s.deleteKey("a");
  // Deleting a key that does not exist must be a quiet no-op; an exception here would fail the
  // test.
  s.deleteKey("never-set");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getInt("a", 5), 5);
  EXPECT_TRUE(s.hasKey("b"));
  s.deleteAll();
  EXPECT_FALSE(s.hasKey("b"));
  EXPECT_FALSE(s.hasKey("c"));
  s.setInt("a", 9);  // still usable after erasing everything
  EXPECT_EQ(s.getInt("a"), 9);
}

TYPED_TEST(PrefStoreTest, NaNIsRefusedWithTheStoreErrorAndTheOldValueStays) {
  PrefStore& s = *this->store;
  s.setFloat("power", 1.25f);
  try {
    s.setFloat("power", std::nanf(""));
    FAIL() << "NaN was stored";
  } catch (const PrefStoreError& e) {
    EXPECT_STREQ(e.what(), "Could not store preference value");
  }
  // The refusal has to come before the old value is touched: 1.25 must still be there after the
  // throw.
  EXPECT_EQ(s.getFloat("power"), 1.25f);
}

TEST(Prefs, GlobalStoreIsUsableBeforeInstallAndReplaceable) {
  Prefs::store().setInt("x", 1);
  EXPECT_EQ(Prefs::store().getInt("x"), 1);

  auto mine = std::make_unique<MemoryPrefStore>();
  // Kept for comparing addresses, since the unique_ptr is empty once it has been moved into
  // install.
  PrefStore* raw = mine.get();
  Prefs::install(std::move(mine));
  EXPECT_EQ(&Prefs::store(), raw);
  // Installing swaps the whole store, and values written to the earlier one are not carried over.
  EXPECT_FALSE(Prefs::store().hasKey("x"));

  Prefs::install(nullptr);
  EXPECT_NE(&Prefs::store(), raw);
  EXPECT_FALSE(Prefs::store().hasKey("x"));
}

}  // namespace
