// The boss shot test map, played by the real program headless from its walk script: every kind of
// shot hurts the hero as it should at its station, the shots that must not hurt do not, a stone is
// shot down by darts, and no shot is left over after its attack.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/core/Log.h"
#include "support/Scratch.h"
#include "support/TraceFile.h"

namespace {

std::string walkScript() {
  std::ifstream in(std::string(RIDGELINE_SOURCE_ASSETS) + "/../tests/bosses/bossshots_walk.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Hit {
  double x;
  int damage;
};

TEST(BossShotsMap, HeroWalksThroughEveryStationAndIsHurtAsEachShotSays) {
  test::TempDir dir("bossshots");
  test::CapturedLog log;
  const test::TraceTable t = test::playProgram(
      dir, {"--map", std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/bossshots.tmj", "--frames", "3600"},
      walkScript());
  ASSERT_GT(t.rows.size(), 3000u);

  // Every hit: what dealt it, where the hero stood, how much it took.
  std::multimap<std::string, Hit> hits;
  for (size_t r = 1; r < t.rows.size(); ++r) {
    const std::string by = t.text(r, "hurtBy");
    if (by.empty()) continue;
    hits.insert({by, {t.number(r, "x"), static_cast<int>(t.number(r - 1, "health") - t.number(r, "health"))}});
  }
  const struct {
    const char* by;
    int count;
    int damage;
    double from, to;  // the stations (hero x) where it may hit
  } expected[] = {
      {"Stone", 2, 30, 11, 25},         // straight, then homing
      {"TornadoShot", 2, 10, 35, 49},   // one way, two ways
      {"Orb", 2, 10, 59, 73},           // spreads of 10 and 4
      {"FallingSpike", 1, 20, 92, 94},  // the row over the pit; the one over the plank hits the plank
      {"SuperFlame", 3, 20, 105, 127},  // one per look; none over the pit
  };
  size_t total = 0;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.by);
    EXPECT_EQ(static_cast<int>(hits.count(e.by)), e.count);
    total += static_cast<size_t>(e.count);
    auto [first, last] = hits.equal_range(e.by);
    for (auto it = first; it != last; ++it) {
      EXPECT_EQ(it->second.damage, e.damage);
      EXPECT_GE(it->second.x, e.from);
      EXPECT_LE(it->second.x, e.to);
    }
  }
  EXPECT_EQ(hits.size(), total) << "nothing else hurt the hero";

  // The last station: a stone comes at the hero at its height and its darts shoot it down.
  bool stoneFlew = false;
  long stoneGone = -1;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    if (t.number(r, "x") < 138) continue;
    if (t.number(r, "bossShots") > 0) stoneFlew = true;
    else if (stoneFlew && stoneGone < 0) stoneGone = static_cast<long>(r);
  }
  EXPECT_TRUE(stoneFlew);
  ASSERT_GT(stoneGone, 0) << "the stone was shot down";
  EXPECT_LT(t.number(static_cast<size_t>(stoneGone), "darts"), 3) << "by a dart";

  const size_t end = t.rows.size() - 1;
  EXPECT_GT(t.number(end, "x"), 138) << "the hero reached the end of the room";
  for (size_t r = 0; r < t.rows.size(); ++r) ASSERT_EQ(t.text(r, "dead"), "0") << "frame " << t.text(r, "frame");
  EXPECT_EQ(t.number(end, "bossShots"), 0) << "every shot gone after its attack";
  int errors = 0;
  for (const host::LogLine& line : host::Log::captured()) errors += line.level == host::LogLevel::Error;
  EXPECT_EQ(errors, 0);
}

}  // namespace
