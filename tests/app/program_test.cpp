// The real program, run headless in-process: frames, trace, screenshot, saved progress.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/prefs/PrefStore.h"
#include "ProgramRun.h"
#include "RunAsNobody.h"
#include "support/Scratch.h"

namespace {
using apptest::readAll;
int run(std::vector<std::string> args, const test::TempDir& dir) { return apptest::run(std::move(args), dir.path); }
}  // namespace

TEST(Program, HeadlessFramesWriteOneTraceRowEach) {
  test::TempDir dir("program");
  test::CapturedLog log;
  auto trace = dir.path / "trace.csv";
  ASSERT_EQ(run({"--headless", "--frames", "120", "--trace", trace.string()}, dir), 0);
  std::istringstream lines(readAll(trace));
  std::string header, row;
  std::getline(lines, header);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test and
  // later columns may change freely.
  EXPECT_EQ(header.rfind("frame,time,timescale", 0), 0u) << header;
  int rows = 0;
  std::string last;
  while (std::getline(lines, row)) {
    ++rows;
    last = row;
  }
  EXPECT_EQ(rows, 120);
  // Without --fps a frame lasts 1/60 s: 120 frames / 60 = 2.0000 s, at time scale 1.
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
  // Two unreadable traces would both come back empty and compare equal, so the first must hold
  // something.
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
  // A PNG file starts with a non-text byte, and the letters follow at offsets 1 to 3.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(Program, SavedProgressSurvivesARestart) {
  test::TempDir dir("program");
  test::CapturedLog log;
  ASSERT_EQ(run({"--headless", "--frames", "1"}, dir), 0);
  // Set between the two runs, so the second run has to start and end on the same data folder
  // without losing it.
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
  // 240 frames last 4 seconds, so the final event at 3 s still falls inside the run and gets
  // recorded.
  std::ofstream(script) << "0.1 down Right\n2.4 down Up\n2.5 up Up\n3 up Right\n";
  auto rec = dir.path / "rec.txt", a = dir.path / "a.csv", b = dir.path / "b.csv";
  ASSERT_EQ(run({"--headless", "--frames", "240", "--input", script.string(), "--record", rec.string(), "--trace",
                 a.string()},
                dir),
            0);
  std::string recorded = readAll(rec);
  // The leading space stands for the time column before the event. These checks make sure that
  // input was really recorded before the replay is compared.
  EXPECT_NE(recorded.find(" down Right"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" up Up"), std::string::npos) << recorded;
  // The replay starts from the same saved progress: a coin picked up in the first run is saved.
  test::TempDir replayDir("program-replay");
  ASSERT_EQ(run({"--headless", "--frames", "240", "--input", rec.string(), "--trace", b.string()}, replayDir), 0);
  EXPECT_EQ(readAll(a), readAll(b));
}

// Output that was asked for and cannot be written fails the run (status 2) with the path and the
// reason, in the same run: a folder, a device.
TEST(Program, OutputThatCannotBeWrittenFailsTheRunWithItsReason) {
  test::TempDir dir("program");
  const std::string folder = dir.path.string();
  const bool haveFull = std::filesystem::exists("/dev/full");
  struct Case {
    const char* flag;
    std::string path;
    const char* what;
    const char* reason;
  };
  const Case cases[] = {
      {"--trace", folder, "the trace file", "it is a folder"},
      {"--record", folder, "the input record", "it is a folder"},
      {"--screenshot", folder, "the screenshot", "it is a folder"},
      {"--trace", "/dev/full", "the trace file", "it is a device, not a regular file"},
      {"--record", "/dev/full", "the input record", "it is a device, not a regular file"},
      {"--screenshot", "/dev/full", "the screenshot", "it is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    if (c.path == "/dev/full" && !haveFull) continue;
    SCOPED_TRACE(std::string(c.flag) + " " + c.path);
    test::CapturedLog log;
    EXPECT_EQ(run({"--headless", "--frames", "30", c.flag, c.path}, dir), 2);
    EXPECT_EQ(host::Log::countContaining(std::string("cannot write ") + c.what + " " + c.path + ": " + c.reason), 1);
  }
}

// A folder without write rights. Root writes anywhere, so as root the program runs as nobody.
TEST(Program, OutputIntoAFolderWithoutRightsFailsTheRun) {
  if (!test::nobodyCanRunTheGame()) GTEST_SKIP() << "the user nobody cannot reach this checkout's program";
  test::TempDir dir("program");
  const auto locked = dir.path / "locked";
  const auto data = dir.path / "data";
  std::filesystem::create_directories(locked);
  std::filesystem::create_directories(data);
  // The other user needs to pass through the outer folder (0755), may enter but not create files
  // in locked (0555), and can write its saved data (0777). That leaves the requested output as the
  // one thing refused.
  chmod(dir.path.c_str(), 0755);
  chmod(locked.c_str(), 0555);
  chmod(data.c_str(), 0777);
  const std::string asNobody = test::asNobody();
  for (const char* flag : {"--trace", "--record", "--screenshot"}) {
    SCOPED_TRACE(flag);
    const auto out = dir.path / "out.txt";
    // The redirection is done by the shell that std::system starts, under the test's own user, so
    // out.txt can be created in a folder where nobody may not write.
    std::string cmd = asNobody + RIDGELINE_EXECUTABLE + " --headless --frames 5 --data-dir " + data.string() + " " +
                      flag + " " + (locked / "file").string() + " > " + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only after
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 2) << readAll(out);
    EXPECT_NE(readAll(out).find((locked / "file").string() + ": Permission denied"), std::string::npos) << readAll(out);
  }
}

// Two copies on one data folder, started at the same moment: one plays, the other is refused
// with its reason, and the store is never taken for damaged.
TEST(Program, ASecondCopyOnTheSameDataFolderIsRefused) {
  // Which copy wins depends on timing, so one pass proves little. Each trial gets a new folder, so
  // both copies also meet a store that does not exist yet.
  constexpr int kTrials = 10;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    test::TempDir dir("program");
    const auto data = dir.path / "data";
    std::string cmd;
    // Each copy runs in a background subshell that writes its output and then its exit status to
    // files of its own. The runs must overlap: if one ended before the other looked at the folder,
    // both would exit with 0.
    for (int copy = 0; copy < 2; ++copy)
      cmd += std::string("(") + RIDGELINE_EXECUTABLE + " --headless --frames 300 --data-dir " + data.string() +
             " > " + (dir.path / ("out" + std::to_string(copy))).string() + " 2>&1; echo $? > " +
             (dir.path / ("status" + std::to_string(copy))).string() + ") & ";
    // Holds the shell until both status files are written. A plain wait returns 0 whatever the
    // copies returned, so their results are read from the files.
    cmd += "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string statuses = readAll(dir.path / "status0") + readAll(dir.path / "status1");
    // Sorting the characters makes the check independent of the winner: "0\n2\n" and "2\n0\n" both
    // become two newlines followed by 02.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, "\n\n02");
    // Picks the output of the copy that exited with 2, since only that one has to give the reason.
    const std::string refused = readAll(dir.path / (readAll(dir.path / "status0") == "2\n" ? "out0" : "out1"));
    EXPECT_NE(refused.find("the game is already running with the data folder " + data.string()), std::string::npos)
        << refused;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}
