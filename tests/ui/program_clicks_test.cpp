// Every button of the level menus, and the way back into a level from the main menu, clicked by an input script in
// the real program, read back through the trace's panel, state, lives and coins.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "host/prefs/SqlitePrefStore.h"
#include "support/Scratch.h"
#include "support/TraceFile.h"

namespace {

// Cells as text: the panel column holds names.
struct Trace : test::TraceTable {
  std::string at(size_t row, const std::string& name) const { return text(row, name); }
};

// A click of the mouse at a point of the 1280x720 reference canvas (origin top left).
std::string click(double seconds, int x, int y) {
  std::ostringstream s;
  s << seconds << " down Pointer " << x << " " << y << "\n" << seconds + 0.05 << " up Pointer " << x << " " << y << "\n";
  return s.str();
}

Trace play(const test::TempDir& dir, std::vector<std::string> args, const std::string& script) {
  return Trace{test::playProgram(dir, std::move(args), script)};
}

void store(const test::TempDir& dir, int lives, int coins) {
  host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
  prefs.setInt("SaveLives", lives);
  prefs.setInt("Coins", coins);
}

// Places of the buttons (see assets/ui/LevelMenus.json and assets/scenes/MainMenu.json).
constexpr int kPause[] = {1222, 58};
constexpr int kResume[] = {640, 310}, kPauseRestart[] = {550, 420}, kPauseHome[] = {730, 420};
constexpr int kSound[] = {550, 520}, kMusic[] = {730, 520};
constexpr int kCoins[] = {495, 470}, kVideo[] = {785, 470}, kAdClose[] = {1032, 148};
constexpr int kRetry[] = {520, 450}, kOverHome[] = {760, 450};
constexpr int kFinishHome[] = {420, 510}, kFinishRestart[] = {640, 510}, kNext[] = {860, 510};
// The main menu's Play, and level 1's button on the world map's first page.
constexpr int kPlay[] = {640, 370}, kLevel1[] = {240, 280};
// The developer shortcut that opens the finish panel.
const std::string kFinishShortcut = "4 down Left Ctrl\n4.1 down F\n4.2 up F\n4.3 up Left Ctrl\n";

TEST(MenuClicks, PausePanelButtons) {
  test::TempDir dir("menus");
  test::CapturedLog log;
  store(dir, 2, 100);
  Trace t = play(dir, {"--level", "1", "--frames", "420"},
                 click(3, kPause[0], kPause[1]) + click(3.5, kSound[0], kSound[1]) + click(3.8, kMusic[0], kMusic[1]) +
                     click(4.2, kResume[0], kResume[1]) + click(5, kPause[0], kPause[1]) +
                     click(5.5, kPauseRestart[0], kPauseRestart[1]));
  const long paused = t.find("panel", "GamePause");
  ASSERT_GE(paused, 0);
  EXPECT_EQ(t.at(paused, "timescale"), "0");
  EXPECT_EQ(t.at(240, "panel"), "GamePause");  // the switches leave the panel open
  EXPECT_EQ(t.at(260, "panel"), "");           // resumed
  EXPECT_EQ(t.at(260, "timescale"), "1");
  const long restart = t.find("panel", "Loading", 300);
  ASSERT_GE(restart, 0);
  EXPECT_EQ(t.at(t.rows.size() - 1, "panel"), "Startmenu");  // the level again
  EXPECT_EQ(t.at(t.rows.size() - 1, "lives"), "2");          // a restart costs no life
}

TEST(MenuClicks, HomeFromPauseCostsALifeAndPlayStartsTheLevelAgain) {
  test::TempDir dir("menus");
  test::CapturedLog log;
  store(dir, 2, 100);
  Trace t = play(dir, {"--level", "1", "--frames", "600"},
                 click(3, kPause[0], kPause[1]) + click(3.5, kPauseHome[0], kPauseHome[1]) + click(8, kPlay[0], kPlay[1]) +
                     click(9, kLevel1[0], kLevel1[1]));
  const long menu = t.find("state", "", 200);  // the main menu has no game manager
  ASSERT_GE(menu, 0);
  EXPECT_EQ(t.at(menu, "lives"), "1");
  EXPECT_EQ(t.at(t.rows.size() - 1, "panel"), "Startmenu");
}

TEST(MenuClicks, FinishPanelButtons) {
  struct Case {
    const int* button;
    const char* after;  // the panel at the end: a level's start screen, or the main menu (none)
  } cases[] = {{kNext, "Startmenu"}, {kFinishRestart, "Startmenu"}, {kFinishHome, ""}};  // Next: level 2's start
  for (const Case& c : cases) {
    test::TempDir dir("menus");
    test::CapturedLog log;
    store(dir, 2, 100);
    Trace t = play(dir, {"--level", "1", "--frames", "660"}, kFinishShortcut + click(9.5, c.button[0], c.button[1]));
    ASSERT_GE(t.find("panel", "GameFinish"), 0);
    EXPECT_GE(t.find("panel", "Loading"), 0);
    EXPECT_EQ(t.at(t.rows.size() - 1, "panel"), c.after);
  }
}

// The hero runs into the swordsman of the enemy map and dies about 10.7 s in; the continue offer
// opens a second later and asks (no life stored).
TEST(MenuClicks, ContinueOfferAndGameOverButtons) {
  const std::vector<std::string> enemies = {"--map", std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/enemies.tmj"};
  const std::string run = "2.2 down Right\n";
  // The interstitial shown at the death holds the game for its headless second, so the offer
  // opens at 12.6 s.
  {
    test::TempDir dir("menus");
    test::CapturedLog log;
    store(dir, 0, 150);
    auto args = enemies;
    args.insert(args.end(), {"--frames", "1020"});
    Trace t = play(dir, args, run + click(13.5, kCoins[0], kCoins[1]));
    const long asked = t.find("panel", "SaveMe");
    ASSERT_GE(asked, 0);
    EXPECT_EQ(t.at(asked, "timescale"), "0");
    EXPECT_EQ(t.at(t.rows.size() - 1, "coins"), "50");
    EXPECT_EQ(t.at(t.rows.size() - 1, "lives"), "0");
    EXPECT_EQ(t.at(t.rows.size() - 1, "state"), "1");
  }
  {
    test::TempDir dir("menus");
    test::CapturedLog log;
    store(dir, 0, 0);
    auto args = enemies;
    args.insert(args.end(), {"--frames", "1300"});
    Trace t = play(dir, args, run + click(13.5, kVideo[0], kVideo[1]));  // watched to its end
    EXPECT_EQ(t.at(t.rows.size() - 1, "lives"), "3");
    EXPECT_EQ(t.at(t.rows.size() - 1, "state"), "1");
  }
  for (const int* button : {kRetry, kOverHome}) {
    test::TempDir dir("menus");
    test::CapturedLog log;
    store(dir, 0, 0);
    auto args = enemies;
    args.insert(args.end(), {"--frames", "1360"});
    // The advertisement closed early: no reward, the countdown goes on, the game is over.
    Trace t = play(dir, args,
                   run + click(13.5, kVideo[0], kVideo[1]) + click(15, kAdClose[0], kAdClose[1]) +
                       click(21, button[0], button[1]));
    const long over = t.find("panel", "Gameover");
    ASSERT_GE(over, 0);
    EXPECT_EQ(t.at(over, "lives"), "0");
    EXPECT_GE(t.find("panel", "Loading", static_cast<size_t>(over)), 0);
    EXPECT_EQ(t.at(t.rows.size() - 1, "panel"), button == kRetry ? "Startmenu" : "");
  }
}

// In the window an advertisement stays until it is closed. Kept open 10 s (as a player reading
// it would), the game behind it stands still: the hero, the lives, the state and the continue
// countdown; once it closes, the offer opens and the coins still buy the continue.
TEST(MenuClicks, AdKeptOpenHoldsTheGameBehindIt) {
  const std::string map = std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/enemies.tmj";
  for (const int lives : {6, 0}) {
    SCOPED_TRACE("lives " + std::to_string(lives));
    test::TempDir dir("menus");
    test::CapturedLog log;
    store(dir, lives, 150);
    std::ofstream(dir.path / "ads.json") << R"({"headlessCloseSeconds": 10})";
    Trace t = play(dir, {"--map", map, "--frames", "1500"}, "2.2 down Right\n" + click(22.6, kCoins[0], kCoins[1]));
    // The death at 10.65 s shows the interstitial (the time scale drops to 0).
    const long held = t.find("timescale", "0");
    ASSERT_GE(held, 0);
    const size_t from = static_cast<size_t>(held), to = from + 590;  // just short of 10 s
    ASSERT_LT(to, t.rows.size());
    for (const char* column : {"x", "y", "lives", "state", "panel", "time", "dead"})
      for (size_t r = from; r <= to; ++r) ASSERT_EQ(t.at(r, column), t.at(from, column)) << column << " at row " << r;
    EXPECT_EQ(t.at(to, "timescale"), "0");
    const std::string last = t.at(t.rows.size() - 1, "state");
    if (lives == 0) {
      EXPECT_EQ(last, "1") << "the offer was still open after the advertisement, and paid";
      EXPECT_EQ(t.at(t.rows.size() - 1, "coins"), "50");
    } else {
      EXPECT_EQ(t.at(t.rows.size() - 1, "lives"), "5") << "one death, one life";
    }
  }
}

}  // namespace
