// The shipped level camera as the player sees it: it leads the run and, left alone, zooms in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "levels/PlayTrace.h"
#include "support/Scratch.h"

namespace {

TEST(LevelCamera, LeadsTheRunAndZoomsInWhenThePlayerWaits) {
  test::TempDir dir("camera");
  const auto script = dir.path / "run.txt";
  // Idle for 8 s after the start, then run right for 3 s.
  std::ofstream(script) << "10 down Right\n13 up Right\n";
  const auto t = levels::play(dir.path, {"--level", "1", "--input", script.string(), "--frames", "800"});
  ASSERT_EQ(t.status, 0);
  ASSERT_GE(t.rows.size(), 800u);
  const double startSize = t.at(60, "camSize");
  EXPECT_LT(t.at(590, "camSize"), startSize * 0.9) << "no idle zoom after 8 s without input";
  double lead = 0;
  // From 11.7 s on the view is past its left limit, so only the look-ahead puts it ahead.
  for (size_t r = 700; r < 780; ++r) lead = std::max(lead, t.at(r, "camX") - t.at(r, "x"));
  EXPECT_GT(lead, 1.5) << "the view does not look ahead of the run";
}

}  // namespace
