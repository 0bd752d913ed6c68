// The notice of a damaged store: shown once, by the first scene that carries it, for a few real
// seconds, naming where the old file was kept.
#include <gtest/gtest.h>

#include <fstream>

#include "host/prefs/SqlitePrefStore.h"
#include "host/ui/UiText.h"
#include "support/Scratch.h"
#include "support/TestWorld.h"
#include "ui/StoreNotice.h"

namespace {

class StoreNoticeTest : public ::testing::Test {
 protected:
  ~StoreNoticeTest() override { host::Prefs::install(nullptr); }
  test::TempDir dir{"notice"};
  test::TestWorld world;

  StoreNotice* addNotice() { return world.create("StoreNotice")->addComponent<StoreNotice>(); }
};

TEST_F(StoreNoticeTest, ADamagedStoreIsToldOnceWithWhereTheOldFileWasKept) {
  const auto file = dir.path / "prefs.sqlite";
  std::ofstream(file) << "coins=100\n";
  auto store = std::make_unique<host::SqlitePrefStore>(file);
  const std::string keptAs = store->damagedFileMovedTo().string();
  ASSERT_FALSE(keptAs.empty());
  host::Prefs::install(std::move(store));

  StoreNotice* notice = addNotice();
  world.step();
  ASSERT_TRUE(notice->showing());
  ASSERT_NE(notice->text(), nullptr);
  EXPECT_EQ(notice->text()->text, StoreNotice::Message(keptAs));
  EXPECT_NE(notice->text()->text.find("could not be read"), std::string::npos);
  EXPECT_NE(notice->text()->text.find("fresh start"), std::string::npos);

  world.stepSeconds(notice->showSeconds - 0.5f);
  EXPECT_TRUE(notice->showing()) << "still up before its time";
  world.stepSeconds(notice->fadeSeconds + 1.0f);
  EXPECT_FALSE(notice->showing()) << "gone after its time and fade";

  StoreNotice* nextScene = addNotice();  // the next scene's notice has nothing to tell
  world.step();
  EXPECT_FALSE(nextScene->showing());
}

TEST_F(StoreNoticeTest, AHealthyStoreShowsNothing) {
  host::Prefs::install(std::make_unique<host::SqlitePrefStore>(dir.path / "prefs.sqlite"));
  StoreNotice* notice = addNotice();
  world.step();
  EXPECT_FALSE(notice->showing());
  EXPECT_TRUE(notice->gameObject()->children().empty());
}

// Progress that is not being kept says so in a small line for as long as that holds: from the
// start for a store only read, from the first failed write for one that fails later.
TEST_F(StoreNoticeTest, ProgressNotBeingSavedIsShownWhileItLasts) {
  const auto file = dir.path / "prefs.sqlite";
  { host::SqlitePrefStore(file).setInt("coins", 5); }
  host::Prefs::install(std::make_unique<host::SqlitePrefStore>(file, "the data folder could not be locked"));
  StoreNotice* notice = addNotice();
  world.step();
  ASSERT_TRUE(notice->showingNotSaved());
  EXPECT_EQ(notice->notSavedText()->text, StoreNotice::kNotSavedMessage);
  EXPECT_FALSE(notice->showing()) << "no banner: nothing was damaged";
  world.stepSeconds(notice->showSeconds + notice->fadeSeconds + 5);
  EXPECT_TRUE(notice->showingNotSaved()) << "it stays";
  EXPECT_EQ(host::Prefs::store().getInt("coins"), 5) << "the progress is still shown";

  host::Prefs::install(std::make_unique<host::SqlitePrefStore>(file));
  StoreNotice* healthy = addNotice();
  world.step();
  EXPECT_FALSE(healthy->showingNotSaved());
  // A write that fails later (a full disk) marks the store as the failed write does.
  host::Prefs::store().stopKeepingChanges();
  world.step();
  EXPECT_TRUE(healthy->showingNotSaved());
}

TEST_F(StoreNoticeTest, AWriteThatFailsStopsKeepingChanges) {
  const auto file = dir.path / "prefs.sqlite";
  { host::SqlitePrefStore(file).setInt("coins", 5); }
  host::SqlitePrefStore store(file, "testing");
  EXPECT_FALSE(store.keepsChanges());
  EXPECT_THROW(store.setInt("coins", 6), host::PrefStoreError);
  EXPECT_EQ(store.getInt("coins"), 5);
  host::SqlitePrefStore writable(file);
  EXPECT_TRUE(writable.keepsChanges());
}

}  // namespace
