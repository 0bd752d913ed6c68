// Every level is played through by the real program from its recorded input scripts: the finish
// script must reach the finish without a death, the scrolls script must pass by all three scrolls.
// When a level's map changes, its scripts are recorded again (see docs/levels.md).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/prefs/SqlitePrefStore.h"
#include "levels/PlayTrace.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {

fs::path assets() {
  const char* env = std::getenv("RIDGELINE_ASSETS");
  return env ? fs::path(env) : fs::path(RIDGELINE_SOURCE_ASSETS);
}

struct MapObject {
  std::string name, type;
  double x = 0, y = 0;  // world units, y up; a point object's feet
};

// The objects of a map file under assets/.
std::vector<MapObject> mapObjects(const fs::path& file) {
  std::ifstream mapIn(assets() / file);
  const auto map = nlohmann::json::parse(mapIn);
  const double height = map["height"];
  std::vector<MapObject> out;
  for (const auto& layer : map["layers"])
    if (layer["type"] == "objectgroup")
      for (const auto& o : layer["objects"])
        out.push_back({o.value("name", ""), o.value("type", ""), o["x"].get<double>() / 64,
                       height - o["y"].get<double>() / 64});
  return out;
}

// The objects of level N's map, found through the resource name the game uses.
std::vector<MapObject> levelObjects(int level) {
  std::ifstream in(assets() / "resources.json");
  const auto names = nlohmann::json::parse(in);
  const std::string key = "LevelMap/Final Level/Level Map " + std::to_string(level);
  if (!names.contains(key)) return {};
  return mapObjects(names[key].get<std::string>());
}

// The frames a script needs: its last event and a margin to reach the flag and the panel.
long framesFor(const fs::path& script) {
  std::ifstream in(script);
  double last = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') last = std::max(last, std::stod(line));
  return static_cast<long>((last + 12) * 60);
}

levels::PlayTrace playScript(const test::TempDir& dir, int level, const std::string& script) {
  const fs::path file = fs::path(RIDGELINE_LEVEL_SCRIPTS) / script;
  EXPECT_TRUE(fs::exists(file)) << file;
  return levels::play(dir.path, {"--level", std::to_string(level), "--input", file.string(), "--frames",
                                 std::to_string(framesFor(file))});
}

// The first frame at which the hero, standing or jumping, touches the point (x, y): its box is
// 0.7 wide and 1.4 high above its feet; a pick-up reaches a little further.
long touches(const levels::PlayTrace& t, double x, double y) {
  for (size_t r = 0; r < t.rows.size(); ++r) {
    const double hx = t.at(r, "x"), hy = t.at(r, "y");
    if (std::fabs(hx - x) < 0.8 && y > hy - 0.6 && y < hy + 2.0) return static_cast<long>(r);
  }
  return -1;
}

void expectNoDeath(const levels::PlayTrace& t) {
  for (size_t r = 1; r < t.rows.size(); ++r) {
    ASSERT_NE(t.at(r, "dead"), 1) << "the hero died at frame " << r + 1 << " (x " << t.at(r, "x") << ")";
    ASSERT_GE(t.at(r, "lives"), t.at(r - 1, "lives")) << "a life was lost at frame " << r + 1;
  }
}

class LevelPlay : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlay, TheFinishScriptReachesTheFlagWithoutADeath) {
  const int level = GetParam();
  const auto objects = levelObjects(level);
  const MapObject* flag = nullptr;
  for (const auto& o : objects)
    if (o.name == "FinishFlag") flag = &o;
  ASSERT_NE(flag, nullptr) << "level " << level << " has no FinishFlag";
  test::TempDir dir("level");
  const auto t = playScript(dir, level, "level" + std::to_string(level) + "_finish.txt");
  ASSERT_EQ(t.status, 0);
  ASSERT_FALSE(t.rows.empty());
  expectNoDeath(t);
  EXPECT_GE(touches(t, flag->x, flag->y), 0) << "the hero never reached the flag at x " << flag->x;
  // A flag placed as a game object (it has a type) finishes the level when the hero touches it.
  if (!flag->type.empty()) {
    EXPECT_EQ(t.at(t.rows.size() - 1, "state"), 3) << "the level did not finish";
  }
}

TEST_P(LevelPlay, TheScrollsScriptPassesByAllThreeScrolls) {
  const int level = GetParam();
  std::vector<MapObject> scrolls;
  for (const auto& o : levelObjects(level))
    if (o.name == "Scroll") scrolls.push_back(o);
  ASSERT_EQ(scrolls.size(), 3u) << "level " << level << " must hide three scrolls";
  test::TempDir dir("level");
  const auto t = playScript(dir, level, "level" + std::to_string(level) + "_scrolls.txt");
  ASSERT_EQ(t.status, 0);
  expectNoDeath(t);
  for (const auto& s : scrolls) EXPECT_GE(touches(t, s.x, s.y), 0) << "the scroll at " << s.x << ", " << s.y;
  // Real scrolls are taken, and counted.
  if (!scrolls[0].type.empty()) {
    EXPECT_EQ(t.at(t.rows.size() - 1, "scrolls"), 3) << "not every scroll was taken";
  }
}

// Finishing a level and moving on from its finish panel opens the next one: level 1's finish script,
// then a click on the panel's Next button, raises the highest unlocked level to 2 and starts level 2.
TEST(LevelUnlock, MovingOnFromLevelOnesFinishPanelUnlocksLevelTwo) {
  test::TempDir dir("unlock");
  const fs::path finish = fs::path(RIDGELINE_LEVEL_SCRIPTS) / "level1_finish.txt";
  long frames = framesFor(finish);
  const double click = frames / 60.0 - 4;  // the panel is up well before the script's margin ends
  const fs::path script = dir.path / "finish_then_next.txt";
  {
    std::ifstream in(finish);
    std::ofstream out(script);
    out << in.rdbuf();
    // The Next button of the finish panel at 1280 x 720 (the right-hand one of its three).
    out << "\n" << click << " down Pointer 860 510\n" << click + 0.1 << " up Pointer 860 510\n";
  }
  frames += 4 * 60;  // time for level 2 to start
  const auto t = levels::play(dir.path, {"--level", "1", "--input", script.string(), "--frames", std::to_string(frames)});
  ASSERT_EQ(t.status, 0) << t.log;
  EXPECT_NE(t.log.find("Unlock new level"), std::string::npos) << t.log;
  // Level 2 starts afresh after the click: the hero is back at its start (x 3.5), playing.
  bool restarted = false;
  for (size_t r = static_cast<size_t>(click * 60); r < t.rows.size() && !restarted; ++r)
    restarted = t.at(r, "x") < 5 && t.at(r, "state") == 1;
  EXPECT_TRUE(restarted) << "level 2 did not start after Next";
  const auto store = host::openPrefStore(dir.path / "data");
  EXPECT_EQ(store->getInt("LevelHighest", 1), 2);
}

// The test maps of single subjects (a kind of enemy, of platform, of trap) are played to their
// flags by their own finish scripts, the way the levels are.
struct TestMap {
  const char* name;
  const char* map;     // under assets/
  const char* script;  // in tests/levels/
};

class TestMapPlay : public ::testing::TestWithParam<TestMap> {};

TEST_P(TestMapPlay, TheFinishScriptReachesTheFlagWithoutADeath) {
  const TestMap& m = GetParam();
  const MapObject* flag = nullptr;
  const auto objects = mapObjects(m.map);
  for (const auto& o : objects)
    if (o.type == "level/FinishFlag") flag = &o;
  ASSERT_NE(flag, nullptr) << m.map << " has no level/FinishFlag";
  test::TempDir dir("testmap");
  const fs::path file = fs::path(RIDGELINE_LEVEL_SCRIPTS) / m.script;
  const auto t = levels::play(dir.path, {"--map", (assets() / m.map).string(), "--input", file.string(), "--frames",
                                         std::to_string(framesFor(file))});
  ASSERT_EQ(t.status, 0) << t.log;
  ASSERT_FALSE(t.rows.empty());
  expectNoDeath(t);
  EXPECT_GE(touches(t, flag->x, flag->y), 0) << "the hero never reached the flag at x " << flag->x;
  EXPECT_EQ(t.at(t.rows.size() - 1, "state"), 3) << "the level did not finish";
}

INSTANTIATE_TEST_SUITE_P(TestMaps, TestMapPlay, ::testing::Values(TestMap{"Walker", "levels/test/walker.tmj", "walker_finish.txt"},
                                           TestMap{"Platforms", "levels/test/platforms.tmj", "platforms_finish.txt"},
                                           TestMap{"Traps", "levels/test/traps.tmj", "traps_finish.txt"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The first boss's test map has no flag: its fight script (recorded with --seed 1) beats the boss,
// whose finale finishes the level.
TEST(BossMapPlay, TheFightScriptBeatsTheFirstBossWithoutADeath) {
  test::TempDir dir("boss1");
  const fs::path file = fs::path(RIDGELINE_LEVEL_SCRIPTS) / "boss1_fight.txt";
  const auto t = levels::play(dir.path, {"--map", (assets() / "levels/test/boss1.tmj").string(), "--seed", "1",
                                         "--input", file.string(), "--frames", std::to_string(framesFor(file))});
  ASSERT_EQ(t.status, 0) << t.log;
  ASSERT_FALSE(t.rows.empty());
  expectNoDeath(t);
  EXPECT_NE(t.log.find("boss finale"), std::string::npos) << t.log;
  EXPECT_EQ(t.at(t.rows.size() - 1, "state"), 3) << "the level did not finish";
  bool barShown = false;
  for (size_t r = 0; r < t.rows.size(); ++r) barShown = barShown || t.at(r, "bossBar") > 0;
  EXPECT_TRUE(barShown) << "the boss bar never showed";
}

// The moving-platform test map's finish script (played to the flag above) rides every kind of
// platform, the hero standing on each one's top all the way (never sunk in), and the walker on its
// shuttle is carried along without falling off.
TEST(PlatformsMap, TheFinishScriptRidesEveryPlatform) {
  test::TempDir dir("platforms");
  const fs::path file = fs::path(RIDGELINE_LEVEL_SCRIPTS) / "platforms_finish.txt";
  const auto t = levels::play(dir.path, {"--map", (assets() / "levels/test/platforms.tmj").string(), "--input",
                                         file.string(), "--frames", std::to_string(framesFor(file)), "--watch",
                                         "Bridge", "--watch", "Rider", "--watch", "WalkerShip"});
  ASSERT_EQ(t.status, 0) << t.log;
  ASSERT_FALSE(t.rows.empty());
  // Where each platform carries the hero (x of the hero, world units).
  struct Ride {
    const char* what;
    double fromX, toX;
  };
  const Ride rides[] = {{"the ferry over the pit", 11, 19},  {"the lift up the wall", 25, 27},
                        {"the looping track", 36, 46},       {"the raft", 52, 62},
                        {"the run-once bridge", 66, 76},     {"the first of the relay", 80, 87},
                        {"the second of the relay", 87, 94}, {"the leader and its follower", 110, 124},
                        {"the plain platform", 129, 132}};
  for (const Ride& r : rides) {
    bool rode = false;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const double x = t.at(i, "x");
      if (t.at(i, "riding") != 1 || x < r.fromX || x > r.toX) continue;
      rode = true;
      // Carried as a rider, the hero stands on the platform: grounded, not sunk into it.
      EXPECT_EQ(t.at(i, "grounded"), 1) << r.what << ", frame " << i + 1;
    }
    EXPECT_TRUE(rode) << "the hero never rode " << r.what;
  }
  // The bridge ran its path once and stays finished; the walker rode its shuttle, on its top.
  EXPECT_EQ(t.at(t.rows.size() - 1, "Bridge.state"), 3);
  double low = 1e9, high = -1e9;
  for (size_t i = 0; i < t.rows.size(); ++i) {
    low = std::min(low, t.at(i, "Rider.x"));
    high = std::max(high, t.at(i, "Rider.x"));
    ASSERT_NEAR(t.at(i, "Rider.y"), t.at(i, "WalkerShip.y") + 0.25, 0.02) << "the walker left its shuttle at frame " << i + 1;
  }
  EXPECT_GT(high - low, 3) << "the walker was not carried";
}

INSTANTIATE_TEST_SUITE_P(World1, LevelPlay, ::testing::Values(1, 2, 3, 4, 5, 6, 9),
                         [](const auto& testInfo) { return "Level" + std::to_string(testInfo.param); });

}  // namespace
