// The game's picture of small maps against the level editor's own picture of the same maps
// (tools/maps/make_picture_maps.py made both the maps and the editor's pictures, <map>-editor.png).
//
// Tolerance: every pixel within 3 levels per channel, because the editor blends see-through
// pixels in premultiplied colour and the software renderer does not, so a half see-through pixel
// may round differently by up to 3 levels. Past that, only pixels on the outline of a tile turned
// by an angle that is not a quarter turn may differ (the two renderers pick the source pixel of an
// edge pixel differently); each case names how many such pixels it may have.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/components/EngineComponents.h"
#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/components/MapPicture.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/level/MapLoader.h"
#include "support/TestWorld.h"

namespace host {
namespace {
namespace fs = std::filesystem;

std::string mapsDir() { return std::string(RENDER_TEST_DATA) + "/maps"; }

constexpr int kChannelTolerance = 3;

struct Comparison {
  int width = 0, height = 0;
  int offPixels = 0;  // more than kChannelTolerance apart on some channel
  int worst = 0;      // the largest channel difference seen
  std::string firstOff;
};

// The game's picture of `map` against the editor's picture laid over the game's background (the
// editor's rasteriser leaves the background out).
Comparison compare(const MapData& map, const HeadlessRenderer& game, const std::string& editorPicture) {
  Comparison c;
  SDL_Surface* loaded = IMG_Load(editorPicture.c_str());
  if (!loaded) {
    c.firstOff = "cannot read " + editorPicture;
    c.offPixels = -1;
    return c;
  }
  SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  c.width = ref->w;
  c.height = ref->h;
  const Color bg = map.hasBackgroundColor ? map.backgroundColor : Color::black();
  const int back[3] = {static_cast<int>(std::lround(bg.r * 255)), static_cast<int>(std::lround(bg.g * 255)),
                       static_cast<int>(std::lround(bg.b * 255))};
  for (int y = 0; y < ref->h; ++y)
    for (int x = 0; x < ref->w; ++x) {
      std::uint32_t r = static_cast<const std::uint32_t*>(ref->pixels)[y * (ref->pitch / 4) + x];
      std::uint32_t g = game.pixel(x, y);
      const int alpha = static_cast<int>(r >> 24);
      int worstHere = 0;
      for (int ch = 0; ch < 3; ++ch) {
        const int shift = 16 - 8 * ch;
        const int editor = (static_cast<int>((r >> shift) & 0xFF) * alpha + back[ch] * (255 - alpha) + 127) / 255;
        worstHere = std::max(worstHere, std::abs(editor - static_cast<int>((g >> shift) & 0xFF)));
      }
      c.worst = std::max(c.worst, worstHere);
      if (worstHere > kChannelTolerance && c.offPixels++ == 0)
        c.firstOff = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  SDL_FreeSurface(ref);
  return c;
}

struct Case {
  const char* map;
  const char* editorPicture;
  int edgePixels;     // outline pixels of odd-angle turns that may differ
  double playedMs;    // game time before the picture (animations)
};

class MapPictures : public ::testing::TestWithParam<Case> {};

TEST_P(MapPictures, MatchTheEditorsPicture) {
  const Case& c = GetParam();
  test::TestWorld world;
  registerEngineComponents();
  if (c.playedMs > 0) world.stepSeconds(static_cast<float>(c.playedMs / 1000.0), 1.0f / 100.0f);
  MapData map = MapLoader::load(mapsDir() + "/" + c.map);
  ASSERT_TRUE(map.ok()) << map.errors.front();
  int w = 0, h = 0;
  ASSERT_EQ(MapPicture::size(map, 1, w, h), "");
  PictureCache pictures;
  HeadlessRenderer renderer(pictures, w, h);
  MapPicture::draw(map, renderer);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();

  Comparison cmp = compare(map, renderer, mapsDir() + "/" + c.editorPicture);
  ASSERT_GE(cmp.offPixels, 0) << cmp.firstOff;
  EXPECT_EQ(w, cmp.width);
  EXPECT_EQ(h, cmp.height);
  EXPECT_LE(cmp.offPixels, c.edgePixels) << c.map << ": first at " << cmp.firstOff << ", largest difference "
                                        << cmp.worst;
  if (cmp.offPixels > c.edgePixels) {
    fs::path out = fs::temp_directory_path() / (std::string("game-") + c.editorPicture);
    renderer.savePng(out.string());
    ADD_FAILURE() << "the game's picture is in " << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Features, MapPictures,
                         ::testing::Values(Case{"flips.tmj", "flips-editor.png", 0, 0},  // sheet margin, 8 turns
                                           Case{"collection.tmj", "collection-editor.png", 0, 0},
                                           Case{"objects.tmj", "objects-editor.png", 64, 0},  // one 16 px tile at 30°
                                           Case{"layers.tmj", "layers-editor.png", 0, 0},
                                           Case{"images.tmj", "images-editor.png", 0, 0},
                                           Case{"animated.tmj", "animated-editor.png", 0, 0},
                                           Case{"animated.tmj", "animated-350ms-editor.png", 0, 350},
                                           Case{"large.tmj", "large-editor.png", 0, 0},
                                           Case{"parallax.tmj", "parallax-editor.png", 0, 0},
                                           Case{"tileoffset.tmj", "tileoffset-editor.png", 0, 0},
                                           Case{"parallax-origin.tmj", "parallax-origin-editor.png", 0, 0},
                                           Case{"turned-pieces.tmj", "turned-pieces-editor.png", 0, 0},
                                           Case{"flat-cells.tmj", "flat-cells-editor.png", 0, 0},
                                           // an old file: tiles counted from the picture, colour key
                                           Case{"old-sheets.tmx", "old-sheets-editor.png", 0, 0}),
                         [](const auto& testInfo) {
                           std::string n = testInfo.param.editorPicture;
                           n = n.substr(0, n.find("-editor"));
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace host

namespace host {
namespace {

// The map built as a level (not a still picture), drawn through a camera that can move.
struct PlayedMap {
  test::TestWorld world;
  PictureCache pictures;
  HeadlessRenderer renderer;
  std::unique_ptr<RenderModule> render;
  GameObject* eye = nullptr;

  PlayedMap(const MapData& map, int w, int h) : renderer(pictures, w, h) {
    registerEngineComponents();
    render = std::make_unique<RenderModule>(&renderer);
    GameObject* root = LevelMapBuilder::build(map, Engine::instance().activeScene(), "Level");
    Engine::instance().bringToLife(root);
    eye = Engine::instance().createObject("Eye");
    eye->addComponent<Camera>()->orthographicSize = h / 32.0f;  // 16 pixels a unit
  }
  ~PlayedMap() { Engine::reset(); }
  void look(Vec2 at) {
    eye->transform().setPosition({at.x, at.y, -10});
    render->render();
  }
};

TEST(MapInPlay, ParallaxLayersMoveAgainstTheCameraByTheirFactor) {
  MapData map = MapLoader::load(mapsDir() + "/parallax.tmj");  // "Far": factor 0.5 across
  ASSERT_TRUE(map.ok());
  PlayedMap play(map, 128, 48);
  play.look({4, 1.5f});
  std::vector<std::uint32_t> before;
  for (int x = 0; x < 128; ++x) before.push_back(play.renderer.pixel(x, 40));  // below the band
  play.look({6, 1.5f});  // two units right: the far layer goes along one, so it shows one unit on
  for (int x = 0; x + 16 < 128; ++x) ASSERT_EQ(play.renderer.pixel(x, 40), before[x + 16]) << "at x " << x;
}

// parallax-origin.tmj lines its layers up at the map's middle (5, 3): "Far" tiles (with a larger
// picture among them, on the right) move at 0.5, the "Hills" picture at 2 across, the tile objects of "Props" at
// 0.25 across (0.5 of their group's 0.5) and 0.5 up.
TEST(MapInPlay, EveryKindOfLayerLinesUpAtTheParallaxOriginAndMovesByItsFactor) {
  MapData map = MapLoader::load(mapsDir() + "/parallax-origin.tmj");
  ASSERT_TRUE(map.ok()) << map.errors.front();
  EXPECT_EQ(map.parallaxOrigin, (Vec2{5, 3}));
  PlayedMap play(map, 160, 96);
  play.eye->getComponent<Camera>()->backgroundColor = map.backgroundColor;
  play.look({5, 3});
  Comparison atOrigin = compare(map, play.renderer, mapsDir() + "/parallax-origin-editor.png");
  EXPECT_EQ(atOrigin.offPixels, 0) << "first at " << atOrigin.firstOff << ", largest difference " << atOrigin.worst;
  std::vector<std::uint32_t> before(160 * 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 160; ++x) before[y * 160 + x] = play.renderer.pixel(x, y);

  // Half a unit (8 pixels) right: each band of the view shows what was its factor's share further on.
  play.look({5.5f, 3});
  struct Band {
    const char* layer;
    int x1, y0, y1, shift;
  };
  for (const Band& b : {Band{"Hills", 160, 0, 12, 16}, Band{"Props", 120, 16, 48, 2}, Band{"Far", 160, 48, 96, 4}})
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = 0; x < b.x1 - b.shift; ++x)
        ASSERT_EQ(play.renderer.pixel(x, y), before[y * 160 + x + b.shift]) << b.layer << " at " << x << "," << y;
  // Half a unit up: the props' picture on the right comes down a quarter unit.
  play.look({5, 3.5f});
  for (int y = 4; y < 52; ++y)
    for (int x = 48; x < 100; ++x)
      ASSERT_EQ(play.renderer.pixel(x, y), before[(y - 4) * 160 + x]) << "Props at " << x << "," << y;
}

TEST(MapInPlay, RepeatedImageLayersFillTheViewLinedUpWithThePlacedPicture) {
  const std::string stripe = mapsDir() + "/stripe.png";  // 12 x 10 pixels, see-through right edge
  const std::string json = R"({"type": "map", "orientation": "orthogonal", "width": 8, "height": 4,
    "tilewidth": 16, "tileheight": 16, "infinite": false, "tilesets": [], "backgroundcolor": "#000000",
    "layers": [{"id": 1, "name": "Sky", "type": "imagelayer", "image": ")" + stripe + R"(",
                "repeatx": true, "repeaty": true, "offsetx": 5, "offsety": 3, "opacity": 1, "visible": true,
                "x": 0, "y": 0}]})";
  MapData map = MapLoader::loadFromString(json, "repeat.tmj", mapsDir());
  ASSERT_TRUE(map.ok()) << map.errors.front();
  PlayedMap play(map, 128, 64);
  play.look({4, 2});
  // The placed copy's top-left pixel is at (5, 3); copies repeat every 12 across and 10 down,
  // left of and above it too.
  const std::uint32_t corner = play.renderer.pixel(5, 3);
  EXPECT_NE(corner & 0xFFFFFF, 0u);
  for (int y = 0; y + 10 < 64; ++y)
    for (int x = 0; x + 12 < 128; ++x) {
      ASSERT_EQ(play.renderer.pixel(x, y), play.renderer.pixel(x + 12, y)) << x << "," << y;
      ASSERT_EQ(play.renderer.pixel(x, y), play.renderer.pixel(x, y + 10)) << x << "," << y;
    }
  // The see-through columns of the placed copy and of the one left of it show the background.
  EXPECT_EQ(play.renderer.pixel(2, 3), play.renderer.pixel(14, 3));
  EXPECT_NE(play.renderer.pixel(2, 3), corner);
  EXPECT_EQ(play.renderer.pixel(1, 3), corner);  // the left copy's last coloured column
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(PictureParts, APartIsItsRectangleOfTheFileAndOneOutsideItIsNamed) {
  test::TestWorld world;
  PictureCache pictures;
  HeadlessRenderer renderer(pictures, 8, 8);  // attaches the cache to a renderer
  const std::string sheet = mapsDir() + "/marks.png";  // 71 x 37 pixels
  PictureId part = pictures.load(sheet + "#19,2,16,16");
  EXPECT_NE(part, pictures.load(sheet));
  EXPECT_EQ(pictures.naturalSize(part), (Vec2{16, 16}));
  EXPECT_FALSE(pictures.broken(part));
  PictureId outside = pictures.load(sheet + "#60,2,16,16");
  pictures.naturalSize(outside);
  EXPECT_TRUE(pictures.broken(outside));
  EXPECT_EQ(world.logCount("marks.png' has no part 16x16 at (60, 2): the picture is 71x37"), 1) << world.logText();
  // Not a part: a file name with '#' in it stays a file name.
  EXPECT_EQ(pictures.path(pictures.load(sheet + "#1,2")), sheet + "#1,2");
}

}  // namespace
}  // namespace host
