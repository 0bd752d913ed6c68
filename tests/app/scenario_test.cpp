// Real levels played by the real program from input scripts, read back through the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/core/Log.h"
#include "host/prefs/SqlitePrefStore.h"
#include "support/Scratch.h"

namespace {
struct Trace {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  int column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return static_cast<int>(i);
    return -1;
  }
  double at(size_t row, const std::string& name) const {
    const std::string& cell = rows[row][column(name)];
    return cell.empty() ? NAN : std::stod(cell);
  }
};

std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

Trace play(const test::TempDir& dir, std::vector<std::string> args, const std::string& script) {
  auto input = dir.path / "input.txt";
  std::ofstream(input) << script;
  auto trace = dir.path / "trace.csv";
  args.insert(args.end(), {"--headless", "--input", input.string(), "--trace", trace.string(), "--data-dir",
                           dir.path.string()});
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  EXPECT_EQ(app::runProgram(o), 0);
  Trace t;
  std::ifstream in(trace);
  std::string line;
  std::getline(in, line);
  t.columns = splitCsv(line);
  while (std::getline(in, line)) t.rows.push_back(splitCsv(line));
  return t;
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
  Trace t = play(dir, {"--frames", "1200"}, holdRightAndTapUp());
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
  Trace t = play(dir, {"--frames", "1500"}, "0 down Right\n");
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
    return std::make_pair(splitCsv(last), ss.str());
  };
  auto [level1, log1] = run("--level 1");
  EXPECT_FALSE(level1[3].empty()) << log1;  // x: level 1 has a map with the player in it
  auto [level2, log2] = run("--level 2");
  EXPECT_TRUE(level2[3].empty());
  EXPECT_NE(log2.find("'LevelMap/Final Level/Level Map 2'"), std::string::npos) << log2;
  EXPECT_NE(log2.find("frames=10"), std::string::npos);
  auto [map, log3] = run("--map " + std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/movement.tmj");
  EXPECT_EQ(map[3], "3.5000") << log3;
}

// Saved progress lives in the data folder's store and survives restarts of the real program: each
// fall into the pit counts one more attempt on top of the saved ones.
TEST(Scenario, ProgressSurvivesRestartsOfTheProgram) {
  test::TempDir dir("scenario");
  auto input = dir.path / "right.txt";
  std::ofstream(input) << "0 down Right\n";
  for (int run = 1; run <= 2; ++run) {
    std::string cmd = std::string(RIDGELINE_EXECUTABLE) + " --headless --frames 1100 --input " + input.string() +
                      " --data-dir " + dir.path.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    host::SqlitePrefStore store((dir.path / "prefs.sqlite").string());
    EXPECT_EQ(store.getInt("Attempt"), run);
  }
}
