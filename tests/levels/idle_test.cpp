// Every level left idle for half an hour of game time: nothing in it may leave the world without
// end (an enemy walking into a pit, the hero's body after the last game over). An object moved
// for ever ends with a transform the physics refuses, and the program says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "support/Scratch.h"

namespace {

class LevelIdle : public ::testing::TestWithParam<int> {};

TEST_P(LevelIdle, HalfAnHourUntouchedKeepsEveryObjectInTheWorld) {
  test::TempDir dir("idle");
  const auto logFile = dir.path / "log.txt";
  const std::string cmd = std::string(RIDGELINE_EXECUTABLE) + " --headless --mute --level " +
                          std::to_string(GetParam()) + " --frames 108000 --data-dir '" + (dir.path / "data").string() +
                          "' > '" + logFile.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(logFile);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str().find("not finite"), std::string::npos) << log.str().substr(0, 2000);
  EXPECT_NE(log.str().find("frames=108000"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(World1, LevelIdle, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& level) { return "Level" + std::to_string(level.param); });

}  // namespace
