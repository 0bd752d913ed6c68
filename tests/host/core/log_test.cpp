#include <gtest/gtest.h>

#include "host/core/Log.h"

using host::Log;

namespace {
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clearCaptured();
    Log::startCapture();
  }
  void TearDown() override {
    Log::stopCapture();
    Log::clearCaptured();
    Log::setEcho(true);
  }
  static void failEveryFrame(int frames) {
    for (int i = 0; i < frames; ++i) Log::error("Physics: setBodyTransform: position is not finite");
  }
};
}  // namespace

TEST_F(LogTest, AWarningOrErrorRepeatedFromOnePlaceIsWrittenOnceThenCounted) {
  failEveryFrame(1500);
  // The line itself once, then a count at the 10th, 100th and 1000th repeat: 4 lines, not 1500.
  ASSERT_EQ(Log::captured().size(), 4u);
  EXPECT_EQ(Log::captured()[0].text, "Physics: setBodyTransform: position is not finite");
  EXPECT_EQ(Log::captured()[1].text, "(repeated 10 times) Physics: setBodyTransform: position is not finite");
  EXPECT_EQ(Log::captured()[3].level, host::LogLevel::Error);
  EXPECT_EQ(Log::repeats("Physics: setBodyTransform: position is not finite"), 1499);
}

TEST_F(LogTest, OtherTextsOtherPlacesAndInfoLinesAreAllWritten) {
  for (int i = 0; i < 3; ++i) {
    Log::warning("mine is missing");
    Log::warning("gate is missing");
    Log::info("startGame");  // progress lines recur on purpose
  }
  Log::warning("mine is missing");  // the same text from another line of code
  EXPECT_EQ(Log::countContaining("mine is missing"), 2);
  EXPECT_EQ(Log::countContaining("gate is missing"), 1);
  EXPECT_EQ(Log::countContaining("startGame"), 3);
  // A new test (clearCaptured) starts afresh.
  Log::clearCaptured();
  failEveryFrame(1);
  EXPECT_EQ(Log::countContaining("not finite"), 1);
}
