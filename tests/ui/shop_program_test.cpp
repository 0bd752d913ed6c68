// The shop in the real program: the shop script buys and picks from the main menu and the picked
// character plays the next level; every character finishes level 1. Read back through the trace
// (menu, character, playerCharacter) and the saved store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/prefs/SqlitePrefStore.h"
#include "support/Scratch.h"
#include "support/TraceFile.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShopScript, BuysALifeAnUpgradeAndCharacterTwoWhichThenPlaysLevelOne) {
  test::TempDir dir("shop");
  test::CapturedLog log;
  {
    host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
    prefs.setInt("Coins", 500);
  }
  const test::TraceTable t =
      test::playProgram(dir, {"--frames", "780"}, slurp(std::string(RIDGELINE_UI_SCRIPTS) + "/shop.txt"));
  ASSERT_FALSE(t.rows.empty());
  const long shop = t.find("menu", "Shop");
  ASSERT_GE(shop, 0) << "the shop never opened";
  EXPECT_EQ(t.number(static_cast<size_t>(shop), "character"), 1);
  EXPECT_EQ(t.text(static_cast<size_t>(shop + 10), "focus"), "Life");
  EXPECT_EQ(t.text(static_cast<size_t>(7.2 * 60), "focus"), "Upgrade") << "the pad moved down to the sword step";
  const long level = t.find("scene", "Playing");
  ASSERT_GT(level, shop) << "level 1 never started";
  const size_t last = t.rows.size() - 1;
  EXPECT_EQ(t.number(last, "character"), 2);
  EXPECT_EQ(t.number(last, "playerCharacter"), 2);
  EXPECT_EQ(t.number(last, "coins"), 500 - 10 - 100 - 200);

  host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
  EXPECT_EQ(prefs.getInt("Character2", 0), 1);
  EXPECT_EQ(prefs.getInt("sword", 0), 1);
  EXPECT_FLOAT_EQ(prefs.getFloat("swordUpgradeItemPower", 0), 5);
  EXPECT_EQ(prefs.getInt("SaveLives", 0), 4) << "3 at the first run, one bought";
  EXPECT_EQ(prefs.getInt("choosenCharacterID", 1), 2);
}

// The not-enough-coins panel is what the menu column reads while it shows, and Escape closes it.
TEST(ShopScript, ARefusedPurchaseShowsNotEnoughCoins) {
  test::TempDir dir("shop");
  test::CapturedLog log;
  const std::string script =
      "5.50 down Pointer 640 530\n5.55 up Pointer 640 530\n"  // the shop
      "6.20 down Pointer 720 630\n6.25 up Pointer 720 630\n"  // character 2 at 200, with 100 coins
      "7.00 down Escape\n7.10 up Escape\n";
  const test::TraceTable t = test::playProgram(dir, {"--frames", "480"}, script);
  const long refused = t.find("menu", "NotEnoughCoins");
  ASSERT_GE(refused, 0);
  EXPECT_EQ(t.text(t.rows.size() - 1, "menu"), "Shop");
  EXPECT_EQ(t.number(t.rows.size() - 1, "coins"), 100);
}

// Every character has the hero's moves: level 1's finish script takes each one to the flag.
TEST(ShopCharacters, EachCharacterPlaysLevelOneToTheFlag) {
  const std::string finish = slurp(std::string(RIDGELINE_LEVEL_SCRIPTS) + "/level1_finish.txt");
  double lastTime = 0;
  std::istringstream lines(finish);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') lastTime = std::max(lastTime, std::stod(line));
  const int frames = static_cast<int>(lastTime * 60) + 240;
  for (int character = 1; character <= 3; ++character) {
    SCOPED_TRACE("character " + std::to_string(character));
    test::TempDir dir("shop");
    test::CapturedLog log;
    {
      host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
      prefs.setInt("choosenCharacterID", character);
      prefs.setInt("ChoosenCharacterInstanceID", character);
    }
    const test::TraceTable t = test::playProgram(dir, {"--level", "1", "--frames", std::to_string(frames)}, finish);
    ASSERT_FALSE(t.rows.empty());
    const size_t last = t.rows.size() - 1;
    EXPECT_EQ(t.number(last, "playerCharacter"), character);
    EXPECT_EQ(t.number(last, "state"), 3) << "the level was not finished";
    EXPECT_LT(t.find("panel", "Gameover"), 0);
  }
}

}  // namespace
