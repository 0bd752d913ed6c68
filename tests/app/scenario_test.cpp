// Real levels played by the real program from input scripts, read back through the trace.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/core/Log.h"
#include "host/prefs/SqlitePrefStore.h"
#include "RunAsNobody.h"
#include "support/Scratch.h"
#include "support/TraceFile.h"

namespace {
// Cells as numbers: these runs read positions, speeds and states.
struct Trace : test::TraceTable {
  double at(size_t row, const std::string& name) const { return number(row, name); }
};

Trace play(const test::TempDir& dir, std::vector<std::string> args, const std::string& script) {
  return Trace{test::playProgram(dir, std::move(args), script)};
}

std::string holdRightAndTapUp() {
  std::string s = "0 down Right\n";
  for (double t = 2.2; t < 20; t += 0.5) s += std::to_string(t) + " down Up\n" + std::to_string(t + 0.15) + " up Up\n";
  return s;
}
}  // namespace

TEST(Scenario, HoldingRightAndTappingUpCrossesTheMovementMap) {
  test::TempDir dir("scenario");
  test::CapturedLog log;
  Trace t = play(dir, {"--frames", "1200", "--map", "levels/test/movement.tmj"}, holdRightAndTapUp());
  ASSERT_EQ(t.rows.size(), 1200u);
  for (const char* c : {"x", "y", "vx", "vy", "grounded", "facing", "state"}) EXPECT_GE(t.column(c), 0) << c;
  double maxX = 0;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    maxX = std::max(maxX, t.at(r, "x"));
    EXPECT_GT(t.at(r, "y"), 1.0) << "fell at frame " << r + 1;
  }
  EXPECT_GT(maxX, 77.0);  // at the wall that ends the map
  EXPECT_EQ(t.at(t.rows.size() - 1, "state"), 1);  // still playing
}

TEST(Scenario, FallingIntoThePitEndsInGameOver) {
  test::TempDir dir("scenario");
  test::CapturedLog log;
  {
    // A player with nothing left to pay a continue with.
    host::SqlitePrefStore store(dir.path / "prefs.sqlite");
    store.setInt("Coins", 0);
    store.setInt("SaveLives", 0);
  }
  Trace t = play(dir, {"--frames", "1500", "--map", "levels/test/movement.tmj"}, "0 down Right\n");
  EXPECT_EQ(t.at(119, "state"), 0);  // the level starts two seconds after the scene
  EXPECT_EQ(t.at(130, "state"), 1);
  EXPECT_EQ(t.at(t.rows.size() - 1, "state"), 2);  // no coins, no advertisement: final
  std::ifstream events(dir.path / "analytics.jsonl");
  std::stringstream ss;
  ss << events.rdbuf();
  EXPECT_NE(ss.str().find("\"name\":\"level_start\""), std::string::npos);
  EXPECT_NE(ss.str().find("\"name\":\"dead\""), std::string::npos);
}

// The executable itself, one process per run: each run starts with nothing chosen, as for a player.
TEST(Scenario, LevelsByNumberAndTestMapsByPath) {
  test::TempDir dir("scenario");
  auto run = [&](const std::string& args) {
    auto trace = dir.path / "trace.csv";
    auto log = dir.path / "log.txt";
    std::string cmd = std::string(RIDGELINE_EXECUTABLE) + " --headless --frames 10 --data-dir " + dir.path.string() +
                      " --trace " + trace.string() + " " + args + " > " + log.string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream t(trace), l(log);
    std::string header, row, last;
    std::getline(t, header);
    while (std::getline(t, row)) last = row;
    std::stringstream ss;
    ss << l.rdbuf();
    return std::make_pair(test::csvCells(last), ss.str());
  };
  auto [level1, log1] = run("--level 1");
  EXPECT_FALSE(level1[3].empty()) << log1;  // x: level 1 has a map with the player in it
  auto [map, log3] = run("--map " + std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/movement.tmj");
  EXPECT_EQ(map[3], "3.5000") << log3;
}

// A start that names something missing runs nothing: one error naming it, status 2.
TEST(Scenario, WrongStartsSayWhatIsMissingAndEndWithStatusTwo) {
  test::TempDir dir("scenario");
  const auto garbage = dir.path / "garbage.tmj";
  std::ofstream(garbage) << "this is no map";
  // A map without read rights; root reads anything, so as root the program runs as nobody.
  const auto locked = dir.path / "locked.tmj";
  std::filesystem::copy_file(std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/movement.tmj", locked);
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::filesystem::permissions(dir.path, std::filesystem::perms::all);
  const std::string asNobody = test::asNobody();
  struct Case {
    std::string runAs, args, message;
  };
  const Case cases[] = {
      {"", "--level 99",
       "error: --level 99: there is no level 99 (assets/resources.json names no map 'LevelMap/Final Level/Level Map 99')"},
      {"", "--map nowhere.tmj", "error: --map: there is no map file 'nowhere.tmj'"},
      {"", "--map " + dir.path.string(), "error: --map: '" + dir.path.string() + "' is a folder, not a map file"},
      {"", "--map " + garbage.string(), "error: --map: '" + garbage.string() + "' could not be loaded as a map"},
      {asNobody, "--map " + locked.string(), "error: --map: cannot read '" + locked.string() + "': Permission denied"},
      {"", "--scene Nowhere",
       "error: --scene Nowhere: there is no such scene (the scene list of project.json has Splash, MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    if (!c.runAs.empty() && !test::nobodyCanRunTheGame()) {
      std::cout << "[ skipped  ] " << c.args << ": the user nobody cannot reach this checkout's program\n";
      continue;
    }
    const auto log = dir.path / "log.txt";
    std::string cmd = c.runAs + RIDGELINE_EXECUTABLE + " --headless --frames 10 --data-dir " +
                      (dir.path / "data").string() + " " + c.args + " > " + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream l(log);
    std::stringstream text;
    text << l.rdbuf();
    EXPECT_NE(text.str().find(c.message), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("frames="), std::string::npos) << "no frame may run";
  }
}

// A new player, whatever the first scene: the tuning object's first-run stock (3 lives, no darts)
// and coin total; a later run keeps what the player has since (a life bought).
TEST(Scenario, AFreshInstallStartsWithTheTuningDefaults) {
  const std::vector<std::vector<std::string>> starts = {
      {"--frames", "300"}, {"--frames", "300", "--level", "1"}, {"--frames", "300", "--map", "levels/test/movement.tmj"}};
  for (const auto& args : starts) {
    SCOPED_TRACE(args.size() > 2 ? args[2] : "plain start");
    test::TempDir dir("scenario");
    test::CapturedLog log;
    Trace t = play(dir, args, "0 down D\n");
    ASSERT_EQ(t.rows.size(), 300u);
    EXPECT_EQ(t.at(0, "coins"), 100);  // defaultCoin
    EXPECT_EQ(t.at(0, "lives"), 3);
    EXPECT_EQ(t.at(0, "darts"), 0);
    if (args.size() > 2) {
      EXPECT_GT(t.at(299, "x"), t.at(0, "x") + 2) << "D walks right once the level has started";
    }
    {
      host::SqlitePrefStore store((dir.path / "prefs.sqlite").string());
      store.setInt("SaveLives", 4);
    }
    Trace again = play(dir, args, "");
    EXPECT_EQ(again.at(0, "lives"), 4);
  }
}

// Saved progress lives in the data folder's store and survives restarts of the real program: each
// fall into the pit counts one more attempt on top of the saved ones.
TEST(Scenario, ProgressSurvivesRestartsOfTheProgram) {
  test::TempDir dir("scenario");
  auto input = dir.path / "right.txt";
  std::ofstream(input) << "0 down Right\n";
  for (int run = 1; run <= 2; ++run) {
    std::string cmd = std::string(RIDGELINE_EXECUTABLE) + " --headless --frames 1100 --map levels/test/movement.tmj --input " + input.string() +
                      " --data-dir " + dir.path.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    host::SqlitePrefStore store((dir.path / "prefs.sqlite").string());
    EXPECT_EQ(store.getInt("Attempt"), run);
  }
}
