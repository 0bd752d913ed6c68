// `ridgeline --render-map MAP OUT.png [--scale S]` run in-process: the picture it writes, and the
// runs it refuses with status 2.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/core/Log.h"
#include "support/Scratch.h"

namespace {
const std::string kMaps = std::string(RENDER_TEST_DATA) + "/maps";

// Joins the captured lines into one string, so a reason can be searched for wherever it was logged
// and printed whole when the search fails.
std::string logText() {
  std::string all;
  for (const auto& line : host::Log::captured()) all += line.text + "\n";
  return all;
}

// Takes the arguments by value, because it appends its own: the temporary folder as data
// directory, and no sound. A parse failure is recorded but does not stop the run, so callers
// should pass arguments that parse.
int run(std::vector<std::string> args, const test::TempDir& dir) {
  args.insert(args.end(), {"--data-dir", dir.path.string(), "--mute"});
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  return app::runProgram(o);
}

TEST(RenderMap, WritesTheWholeMapAtTheScaleAsked) {
  test::TempDir dir("render-map");
  // The second size is the first times 2.5: 128 x 2.5 = 320 and 48 x 2.5 = 120. Both passes write
  // the same path, so the second also replaces an existing picture.
  for (auto [scale, width, height] : {std::tuple{"1", 128, 48}, std::tuple{"2.5", 320, 120}}) {
    const std::string out = (dir.path / "flips.png").string();
    ASSERT_EQ(run({"--render-map", kMaps + "/flips.tmj", out, "--scale", scale}, dir), 0);
    SDL_Surface* s = IMG_Load(out.c_str());
    ASSERT_NE(s, nullptr) << out;
    EXPECT_EQ(s->w, width);
    EXPECT_EQ(s->h, height);
    SDL_FreeSurface(s);
  }
}

TEST(RenderMap, BadMapsAndOutputsEndTheRunWithStatus2AndTheReason) {
  test::TempDir dir("render-map");
  std::ofstream(dir.path / "broken.tmj") << "{\"type\": \"map\", \"width\": ";
  std::ofstream(dir.path / "iso.tmj") << R"({"type": "map", "orientation": "isometric", "width": 2, "height": 2,
    "tilewidth": 16, "tileheight": 16, "infinite": false, "tilesets": [], "layers": []})";
  // A well-formed map whose only fault is an image layer naming a file that is not there, so the
  // run gets past parsing before it fails.
  std::ofstream(dir.path / "nopicture.tmj") << R"({"type": "map", "orientation": "orthogonal", "width": 1,
    "height": 1, "tilewidth": 16, "tileheight": 16, "infinite": false, "layers": [
    {"id": 1, "name": "Sky", "type": "imagelayer", "image": "gone.png", "opacity": 1, "visible": true, "x": 0, "y": 0}],
    "tilesets": []})";
  // Shared by the first four cases and checked after every run: a picture left by one case would
  // fail the later ones too.
  const std::string out = (dir.path / "out.png").string();
  struct Case {
    std::string map, out, says;
  } cases[] = {
      {(dir.path / "none.tmj").string(), out, "there is no such map file"},
      {(dir.path / "broken.tmj").string(), out, "the map cannot be drawn"},
      {(dir.path / "iso.tmj").string(), out, "isometric"},
      {(dir.path / "nopicture.tmj").string(), out, "1 picture of the map could not be read"},
      {kMaps + "/flips.tmj", dir.path.string(), "cannot write the picture"},
      {kMaps + "/flips.tmj", (dir.path / "no/such/folder/out.png").string(), "cannot write the picture"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a reason logged by an earlier one cannot satisfy this
    // search.
    test::CapturedLog log;
    EXPECT_EQ(run({"--render-map", c.map, c.out}, dir), 2) << c.map;
    EXPECT_NE(logText().find(c.says), std::string::npos) << c.map << ":\n" << logText();
    EXPECT_FALSE(std::filesystem::exists(out)) << "no picture is left behind for " << c.map;
  }
}

TEST(RenderMap, TheScaleMustBeAPositiveNumberAndGoWithAMap) {
  // Only the first element spells out its type, and the braced ones take it from there. The last
  // case gives one value where the option takes two, the map and the output.
  for (auto [args, says] : {std::pair<std::vector<std::string>, std::string>{{"--render-map", "a.tmj", "a.png", "--scale", "0"}, "--scale: '0'"},
                            {{"--render-map", "a.tmj", "a.png", "--scale", "big"}, "--scale: 'big'"},
                            {{"--scale", "2"}, "--scale needs --render-map"},
                            {{"--render-map", "a.tmj"}, "--render-map needs a value"}}) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(app::parseOptions(args, o, error));
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}
}  // namespace
