// The real program, run headless in-process: frames, trace, screenshot, saved progress.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/prefs/PrefStore.h"
#include "support/Scratch.h"

namespace {
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int run(std::vector<std::string> args, const test::TempDir& dir) {
  args.push_back("--data-dir");
  args.push_back(dir.path.string());
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  return app::runProgram(o);
}
}  // namespace

TEST(Program, HeadlessFramesWriteOneTraceRowEach) {
  test::TempDir dir("program");
  test::CapturedLog log;
  auto trace = dir.path / "trace.csv";
  ASSERT_EQ(run({"--headless", "--frames", "120", "--trace", trace.string()}, dir), 0);
  std::istringstream lines(readAll(trace));
  std::string header, row;
  std::getline(lines, header);
  EXPECT_EQ(header.rfind("frame,time,timescale", 0), 0u) << header;
  int rows = 0;
  std::string last;
  while (std::getline(lines, row)) {
    ++rows;
    last = row;
  }
  EXPECT_EQ(rows, 120);
  EXPECT_EQ(last.rfind("120,2.0000,1", 0), 0u) << last;
}

TEST(Program, SameInputAndSeedGiveTheSameRun) {
  test::TempDir dir("program");
  test::CapturedLog log;
  auto script = dir.path / "input.txt";
  std::ofstream(script) << "0 down Right\n0.5 down Up\n0.7 up Up\n1.5 up Right\n";
  auto a = dir.path / "a.csv", b = dir.path / "b.csv";
  ASSERT_EQ(run({"--headless", "--frames", "180", "--seed", "5", "--input", script.string(), "--trace", a.string()}, dir), 0);
  ASSERT_EQ(run({"--headless", "--frames", "180", "--seed", "5", "--input", script.string(), "--trace", b.string()}, dir), 0);
  EXPECT_FALSE(readAll(a).empty());
  EXPECT_EQ(readAll(a), readAll(b));
}

TEST(Program, HeadlessScreenshotOfAChosenFrame) {
  test::TempDir dir("program");
  test::CapturedLog log;
  auto shot = dir.path / "shot.png";
  ASSERT_EQ(run({"--headless", "--frames", "3", "--screenshot", shot.string(), "--at-frame", "2"}, dir), 0);
  std::string png = readAll(shot);
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(Program, SavedProgressSurvivesARestart) {
  test::TempDir dir("program");
  test::CapturedLog log;
  ASSERT_EQ(run({"--headless", "--frames", "1"}, dir), 0);
  host::Prefs::store().setInt("restart-check", 42);
  ASSERT_EQ(run({"--headless", "--frames", "1"}, dir), 0);
  EXPECT_EQ(host::Prefs::store().getInt("restart-check"), 42);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.sqlite"));
}

// What --record writes replays as the same run: the recording of a scripted run, played back,
// gives the same trace.
TEST(Program, ARecordingReplaysTheSameRun) {
  test::TempDir dir("program");
  test::CapturedLog log;
  auto script = dir.path / "input.txt";
  std::ofstream(script) << "0.1 down Right\n2.4 down Up\n2.5 up Up\n3 up Right\n";
  auto rec = dir.path / "rec.txt", a = dir.path / "a.csv", b = dir.path / "b.csv";
  ASSERT_EQ(run({"--headless", "--frames", "240", "--input", script.string(), "--record", rec.string(), "--trace",
                 a.string()},
                dir),
            0);
  std::string recorded = readAll(rec);
  EXPECT_NE(recorded.find(" down Right"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" up Up"), std::string::npos) << recorded;
  ASSERT_EQ(run({"--headless", "--frames", "240", "--input", rec.string(), "--trace", b.string()}, dir), 0);
  EXPECT_EQ(readAll(a), readAll(b));
}
