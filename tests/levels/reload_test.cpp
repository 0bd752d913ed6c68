// --map FILE --reload: F5 (or saving the file) rebuilds the level and the hero keeps its place.
#include <gtest/gtest.h>

#include <fstream>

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
  test::CapturedLog log;
  const fs::path map = scratchMap(dir);
  const fs::path input = dir.path / "input.txt";
  // Walk right once the level runs, stand, press F5.
  std::ofstream(input) << "2.1 down Right\n3.0 up Right\n4.0 down F5\n4.1 up F5\n";
  const auto t = levels::play(dir.path, {"--map", map.string(), "--reload", "--input", input.string(), "--frames", "420"});
  ASSERT_EQ(t.status, 0);
  ASSERT_EQ(t.rows.size(), 420u);
  EXPECT_EQ(host::Log::countContaining("rebuilt (reload 1)"), 1);
  const double before = t.at(230, "x");  // standing still, before the key
  EXPECT_GT(before, 6.0) << "the hero walked away from the start";
  EXPECT_NEAR(t.at(419, "x"), before, 0.05) << "after the reload the hero stands where it stood";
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
