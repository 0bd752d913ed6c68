// --map FILE --reload: F5 (or saving the file) rebuilds the level and the hero keeps its place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/Options.h"
#include "levels/PlayTrace.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {

// A copy of the movement map in a scratch folder laid out like assets/levels, so its tileset
// path ("../tiles/terrain.tsj") still resolves.
fs::path scratchMap(const test::TempDir& dir) {
  fs::create_directories(dir.path / "levels" / "test");
  fs::create_symlink(fs::path(RIDGELINE_SOURCE_ASSETS) / "levels" / "tiles", dir.path / "levels" / "tiles");
  const fs::path map = dir.path / "levels" / "test" / "movement.tmj";
  fs::copy_file(fs::path(RIDGELINE_SOURCE_ASSETS) / "levels" / "test" / "movement.tmj", map);
  return map;
}

TEST(MapReload, F5RebuildsTheLevelAndTheHeroKeepsItsPlace) {
  test::TempDir dir("reload");
  const fs::path map = scratchMap(dir);
  const fs::path input = dir.path / "input.txt";
  // Walk right once the level runs, stand, press F5.
  std::ofstream(input) << "2.1 down Right\n3.0 up Right\n4.0 down F5\n4.1 up F5\n";
  const auto t = levels::play(dir.path, {"--map", map.string(), "--reload", "--input", input.string(), "--frames", "420"});
  ASSERT_EQ(t.status, 0);
  ASSERT_EQ(t.rows.size(), 420u);
  EXPECT_EQ(levels::countLines(t, "rebuilt (reload 1)"), 1) << t.log;
  const double before = t.at(230, "x");  // standing still, before the key
  EXPECT_GT(before, 6.0) << "the hero walked away from the start";
  EXPECT_NEAR(t.at(419, "x"), before, 0.05) << "after the reload the hero stands where it stood";
}

// Saves `contents` over the map once the run is well under way (the trace has passed `rows` frames),
// as a level designer saving in the editor while the game runs.
class SaveDuringRun {
 public:
  SaveDuringRun(fs::path trace, fs::path map, std::string contents, size_t rows)
      : thread_([=, this] {
          for (int i = 0; i < 4000 && !stop_; ++i) {
            std::ifstream in(trace);
            size_t lines = 0;
            for (std::string line; std::getline(in, line);) ++lines;
            if (lines > rows) {
              std::ofstream(map) << contents;
              saved_ = true;
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~SaveDuringRun() {
    stop_ = true;
    thread_.join();
  }
  bool saved() const { return saved_; }

 private:
  std::atomic<bool> stop_{false}, saved_{false};
  std::thread thread_;
};

// The map with the ground cells in columns [colFrom, colTo) set to `tile` (0: empty), from
// `rowsFromBottom` rows above the bottom edge down to `rowsToBottom` rows above it.
std::string mapWithGround(const fs::path& map, int rowsFromBottom, int rowsToBottom, int colFrom, int colTo, int tile) {
  std::ifstream in(map);
  auto m = nlohmann::json::parse(in);
  const int width = m["width"], height = m["height"];
  for (auto& layer : m["layers"])
    if (layer["name"] == "Ground")
      for (int row = height - rowsFromBottom; row < height - rowsToBottom; ++row)
        for (int col = colFrom; col < colTo; ++col) layer["data"][row * width + col] = tile;
  return m.dump();
}

// The map with rock where the hero will stand (columns 6 to 9, just above the ground).
std::string mapWithRockAt(const fs::path& map) { return mapWithGround(map, 6, 3, 6, 10, 33); }

// The map with its ground layer damaged (it loads, with errors, and no ground).
std::string mapWithDamagedGround(const fs::path& map) {
  std::ifstream in(map);
  auto m = nlohmann::json::parse(in);
  for (auto& layer : m["layers"])
    if (layer["name"] == "Ground") layer["data"] = "not tile data";
  return m.dump();
}

// The map with no ground under the hero's place: the hero would be kept there, falling for ever.
std::string mapWithAHoleAt(const fs::path& map) {
  std::ifstream in(map);
  const int height = nlohmann::json::parse(in)["height"];
  return mapWithGround(map, height, 0, 5, 11, 0);
}

TEST(MapReload, SavingRebuildsTheLevelAndAPlaceTakenSendsTheHeroToTheStart) {
  struct Case {
    const char* what;
    bool broken;
    const char* logged;
    std::string (*contents)(const fs::path&);
  };
  auto halfSaved = [](const fs::path&) { return std::string("{\"width\": 95, \"layers\": ["); };
  for (const Case& c : {Case{"rock where the hero stands", false, "the hero's place is taken in the new map", mapWithRockAt},
                        Case{"a half-saved file", true, "could not be loaded", halfSaved},
                        Case{"damaged ground", true, "could not be loaded (1 problem above); the level plays on as it was",
                             mapWithDamagedGround},
                        Case{"no ground under the hero", false, "has no ground under it; it goes back to the last checkpoint",
                             mapWithAHoleAt}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir("reload");
    const fs::path map = scratchMap(dir);
    const fs::path input = dir.path / "input.txt";
    std::ofstream(input) << "2.1 down Right\n3.0 up Right\n";
    const std::string contents = c.contents(map);
    levels::PlayTrace t;
    {
      SaveDuringRun save(dir.path / "trace.csv", map, contents, 300);
      t = levels::play(dir.path, {"--map", map.string(), "--reload", "--input", input.string(), "--frames", "4000"});
      ASSERT_TRUE(save.saved()) << "the run ended before the file was saved";
    }
    ASSERT_EQ(t.status, 0);
    EXPECT_EQ(levels::countLines(t, c.logged), 1) << t.log;
    const double stood = t.at(290, "x");
    EXPECT_GT(stood, 6.0);
    EXPECT_NEAR(t.at(t.rows.size() - 1, "x"), c.broken ? stood : 3.5, 0.05);
  }
}

TEST(MapReload, NeedsAMapToWatch) {
  app::Options o;
  std::string error;
  EXPECT_FALSE(app::parseOptions({"--reload"}, o, error));
  EXPECT_EQ(error, "--reload needs --map FILE (it watches that file)");
  EXPECT_TRUE(app::parseOptions({"--map", "x.tmj", "--reload"}, o, error));
  EXPECT_TRUE(o.reload);
}

}  // namespace
