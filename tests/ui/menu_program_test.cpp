// The main menu and the level's panels driven from the keyboard, the gamepad or the mouse alone in
// the real program, and the Options that act on a level (keys, game speed, assists), read back
// through the trace's scene, menu, pagerPos, focus and panel columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/prefs/SqlitePrefStore.h"
#include "support/Scratch.h"
#include "support/TraceFile.h"

namespace menu_program {

struct Trace : test::TraceTable {
  std::string at(size_t row, const std::string& name) const { return text(row, name); }
  double num(size_t row, const std::string& name) const { return number(row, name); }
  // The screens shown one after another (repeats folded), as "scene/menu/pagerPos/panel".
  std::vector<std::string> screens() const {
    std::vector<std::string> out;
    for (size_t r = 0; r < rows.size(); ++r) {
      std::string s = at(r, "scene") + "/" + at(r, "menu") + "/" + at(r, "pagerPos") + "/" + at(r, "panel");
      if (out.empty() || out.back() != s) out.push_back(s);
    }
    return out;
  }
};

Trace play(const test::TempDir& dir, std::vector<std::string> args, const std::string& script) {
  return Trace{test::playProgram(dir, std::move(args), script)};
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string tap(double at, const std::string& key) {
  std::ostringstream s;
  s << at << " down " << key << "\n" << at + 0.1 << " up " << key << "\n";
  return s.str();
}

template <class... Kv>
void store(const test::TempDir& dir, Kv... kv) {
  host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
  (prefs.setInt(kv.first, kv.second), ...);
}

TEST(MenuScripts, KeysPadOrPointerAloneGoFromTheSplashToLevelOne) {
  for (const char* script : {"menu_keys.txt", "menu_pad.txt", "menu_pointer.txt"}) {
    SCOPED_TRACE(script);
    test::TempDir dir("menu");
    test::CapturedLog log;
    Trace t = play(dir, {"--frames", "700"}, slurp(std::string(RIDGELINE_UI_SCRIPTS) + "/" + script));
    const std::vector<std::string> expected = {
        "Splash///",           "MainMenu///",          "MainMenu/StartMenu//", "MainMenu/Settings//",
        "MainMenu/StartMenu//", "MainMenu/WorldsChoose/0/", "MainMenu/WorldsChoose/1/", "MainMenu/WorldsChoose/0/",
        "MainMenu/LoadingScreen//", "Playing///",       "Playing///Startmenu"};
    EXPECT_EQ(t.screens(), expected);
    host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
    EXPECT_EQ(prefs.getInt("MusicVolume", 100), 90) << "the Options change is saved";
    if (std::string(script) != "menu_pointer.txt") {
      const long loading = t.find("menu", "LoadingScreen");
      ASSERT_GT(loading, 0);
      EXPECT_EQ(t.at(static_cast<size_t>(loading - 1), "focus"), "Level 1");
    }
  }
}

// A locked level's button (level 3 with level 2 the highest) cannot be pressed: the menu stays.
TEST(MenuScripts, ALockedLevelDoesNotStart) {
  test::TempDir dir("menu");
  test::CapturedLog log;
  store(dir, std::pair{"LevelHighest", 2});
  const std::string click3 = "6 down Pointer 640 370\n6.05 up Pointer 640 370\n7 down Pointer 640 280\n7.05 up Pointer 640 280\n";
  Trace t = play(dir, {"--frames", "540"}, click3);
  EXPECT_GE(t.find("menu", "WorldsChoose"), 0);
  EXPECT_EQ(t.at(t.rows.size() - 1, "scene"), "MainMenu");
  EXPECT_EQ(t.at(t.rows.size() - 1, "menu"), "WorldsChoose");
}

// Return, Space, pad A, Escape and pad B on the level's panels, each opening on its main action.
TEST(PanelKeys, EveryLevelPanelWorksFromTheKeyboardAndThePad) {
  const std::string finish = "4 down Left Ctrl\n4.1 down F\n4.2 up F\n4.3 up Left Ctrl\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    const char* panel;   // the panel that opens
    const char* focus;   // what it opens on
    bool reloads;        // the press leaves for the scene again (the next level, a retry); else plays on
  } cases[] = {
      {"pause, keys", {"--level", "1", "--frames", "300"}, tap(3, "Escape") + tap(3.5, "Down") + tap(3.8, "Escape"),
       "GamePause", "Resume", false},
      {"pause, pad", {"--level", "1", "--frames", "300"}, tap(3, "Pad Start") + tap(3.8, "Pad B"), "GamePause", "Resume",
       false},
      // The interstitial before the finish panel, and the one at the death, hold the game for their
      // headless second: the presses come a second later.
      {"finish, Return", {"--level", "1", "--frames", "760"}, finish + tap(10.5, "Return"), "GameFinish", "Next", true},
      {"finish, pad A", {"--level", "1", "--frames", "760"}, finish + tap(10.5, "Pad A"), "GameFinish", "Next", true},
      {"game over, Space", {"--map", "levels/test/movement.tmj", "--frames", "1310"},
       "0 down Right\n" + tap(14.5, "Escape") + tap(19, "Space"), "Gameover", "TryAgain", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir("panels");
    test::CapturedLog log;
    store(dir, std::pair{"SaveLives", 0}, std::pair{"Coins", 0}, std::pair{"isSetDefaultValue", 1});
    Trace t = play(dir, c.args, c.script);
    const long opened = t.find("panel", c.panel);
    ASSERT_GE(opened, 0);
    const long focused = t.find("focus", c.focus, static_cast<size_t>(opened));
    ASSERT_GE(focused, 0);
    EXPECT_LE(focused, opened + 2) << "the panel opens on its main action";
    const long loading = t.find("panel", "Loading", static_cast<size_t>(opened));
    EXPECT_EQ(loading >= 0, c.reloads);
    if (c.reloads) {
      EXPECT_GE(t.find("panel", "Startmenu", static_cast<size_t>(std::max(loading, 0L))), 0);
    } else {
      EXPECT_EQ(t.at(t.rows.size() - 1, "panel"), "");
    }
    EXPECT_EQ(t.at(t.rows.size() - 1, "timescale"), "1");
  }
}

// The continue offer opens on the paid continue: Return alone pays and plays on.
TEST(PanelKeys, ReturnPaysTheContinueOffer) {
  test::TempDir dir("panels");
  test::CapturedLog log;
  store(dir, std::pair{"SaveLives", 0}, std::pair{"Coins", 150}, std::pair{"isSetDefaultValue", 1});
  // The interstitial at the death holds the game for its headless second.
  Trace t = play(dir, {"--map", "levels/test/movement.tmj", "--frames", "960"}, "0 down Right\n" + tap(14.5, "Return"));
  const long asked = t.find("panel", "SaveMe");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(t.at(static_cast<size_t>(asked + 2), "focus"), "Coins");
  EXPECT_EQ(t.at(t.rows.size() - 1, "coins"), "50");
  EXPECT_EQ(t.at(t.rows.size() - 1, "state"), "1");
}

// Keys rebound in Options play in a level; the fixed arrows stay.
TEST(OptionsInLevels, AReboundJumpKeyJumps) {
  test::TempDir dir("options");
  test::CapturedLog log;
  {
    host::SqlitePrefStore prefs(dir.path / "prefs.sqlite");
    prefs.setString("KeyBindJump", "W");
  }
  Trace t = play(dir, {"--level", "1", "--frames", "240"}, tap(3, "W") + tap(3.6, "Space"));
  double rise = 0, riseSpace = 0;
  for (size_t r = 180; r < 214; ++r) rise = std::max(rise, t.num(r, "y") - t.num(179, "y"));
  for (size_t r = 216; r < 240; ++r) riseSpace = std::max(riseSpace, t.num(r, "y") - t.num(215, "y"));
  EXPECT_GT(rise, 0.5) << "W jumps";
  EXPECT_LT(riseSpace, 0.01) << "Space no longer does";
}

TEST(OptionsInLevels, HalfGameSpeedHalvesGameTimeAndKeepsTheTimeScale) {
  test::TempDir dir("options");
  test::CapturedLog log;
  store(dir, std::pair{"GameSpeed", 50});
  Trace t = play(dir, {"--level", "1", "--frames", "200"}, "");
  EXPECT_NEAR(t.num(199, "time") - t.num(198, "time"), 1.0 / 120, 1e-3);
  EXPECT_EQ(t.at(199, "timescale"), "1");
  EXPECT_EQ(t.num(199, "gameSpeed"), 0.5);
  EXPECT_EQ(t.num(199, "assist"), 1);
}

// Each assist on its own against the same run without it.
TEST(OptionsInLevels, AssistsKeepLivesHealthAndDarts) {
  const std::vector<std::string> enemies = {"--map", "levels/test/enemies.tmj", "--frames", "800"};
  struct Case {
    const char* key;
    std::vector<std::string> args;
    std::string script;
    const char* column;
  } cases[] = {
      {"AssistLives", enemies, "2.2 down Right\n", "lives"},     // the swordsman's kill spends no life
      {"AssistInvincible", enemies, "2.2 down Right\n", "health"},  // its blows leave health
      {"AssistDarts", {"--level", "1", "--frames", "300"}, tap(3, "K"), "darts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    double with = 0, without = 0;
    for (int on = 0; on <= 1; ++on) {
      test::TempDir dir("assist");
      test::CapturedLog log;
      store(dir, std::pair{"SaveLives", 2}, std::pair{"Bullets", 3}, std::pair{"isSetDefaultValue", 1},
            std::pair{c.key, on});
      Trace t = play(dir, c.args, c.script);
      double least = t.num(0, c.column);
      for (size_t r = 1; r < t.rows.size(); ++r) least = std::min(least, t.num(r, c.column));
      (on ? with : without) = least;
      if (on) {
        EXPECT_GT(t.num(t.rows.size() - 1, "assist"), 0);
      }
    }
    EXPECT_LT(without, with) << "without the assist " << c.column << " drops";
    EXPECT_EQ(with, c.column == std::string("health") ? 100 : c.column == std::string("lives") ? 2 : 3);
  }
}

}  // namespace menu_program
