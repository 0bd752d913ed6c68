// The level solver and the process copies it searches with, through the real program: a copy of
// a running level plays on exactly as the level does, and the solver finds a way through a small
// map whose script then replays to the flag.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/PlayTrace.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) out.push_back(line);
  return out;
}

const std::string kTinyMap = std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/tiny.tmj";

}  // namespace

// Level 1 played from its finish script, copied at frame 300: the copy's 600 frames after the copy
// are the original's to the byte, and both are the uninterrupted run's.
TEST(ProcessSnapshot, ACopyOfTheRunningLevelPlaysOnExactlyAsTheLevelDoes) {
  test::TempDir dir("snapshot");
  const std::string script = std::string(RIDGELINE_LEVEL_SCRIPTS) + "/level1_finish.txt";
  const auto copied = levels::play(dir.path, {"--level", "1", "--input", script, "--frames", "900", "--snapshot-at", "300"});
  ASSERT_EQ(copied.status, 0) << copied.log;
  const auto original = lines(readAll(dir.path / "trace.csv"));
  const auto copy = lines(readAll(dir.path / "trace.csv.copy"));
  ASSERT_EQ(original.size(), 901u);  // the header and 900 rows
  ASSERT_EQ(copy.size(), 601u);      // the header and the 600 rows after the copy
  EXPECT_EQ(copy[0], original[0]);
  for (size_t r = 1; r < copy.size(); ++r) ASSERT_EQ(copy[r], original[300 + r]) << "row " << 300 + r;

  test::TempDir plain("snapshot-plain");
  const auto uninterrupted = levels::play(plain.path, {"--level", "1", "--input", script, "--frames", "900"});
  ASSERT_EQ(uninterrupted.status, 0);
  EXPECT_EQ(readAll(plain.path / "trace.csv"), readAll(dir.path / "trace.csv"));
}

// The solver finishes the tiny map by itself; its script, replayed with --input, reaches the flag
// without a death, as a recorded script does.
TEST(LevelSolver, FindsAWayThroughASmallMapThatReplaysToTheFlag) {
  test::TempDir dir("solve");
  const fs::path found = dir.path / "found.txt";
  const auto solved = levels::play(dir.path, {"--solve", "--map", kTinyMap, "--record", found.string(), "--solve-budget", "120", "--solve-memory", "50"});
  ASSERT_EQ(solved.status, 0) << solved.log;
  EXPECT_EQ(levels::countLines(solved, "finishable: " + found.string()), 1) << solved.log;
  EXPECT_EQ(levels::countLines(solved, "states expanded"), 1) << solved.log;
  ASSERT_TRUE(fs::exists(found));

  test::TempDir replay("solve-replay");
  const auto t = levels::play(replay.path, {"--map", kTinyMap, "--input", found.string(), "--frames", "1800"});
  ASSERT_EQ(t.status, 0) << t.log;
  ASSERT_FALSE(t.rows.empty());
  bool finished = false;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    ASSERT_NE(t.at(r, "dead"), 1) << "the hero died at frame " << r + 1;
    finished = finished || t.at(r, "state") == 3;
  }
  EXPECT_TRUE(finished) << "the replayed script did not finish the map";
}

// A budget too small to reach the flag says so, with the furthest point, and exits 1.
TEST(LevelSolver, ABudgetTooSmallSaysHowFarItGot) {
  test::TempDir dir("solve-short");
  const fs::path found = dir.path / "found.txt";
  const auto t = levels::play(dir.path, {"--solve", "--map", kTinyMap, "--record", found.string(), "--solve-budget", "0.2"});
  EXPECT_EQ(t.status, 1) << t.log;
  EXPECT_EQ(levels::countLines(t, "not finished within the budget: furthest point x "), 1) << t.log;
}
