// Frames drawn by the painter on SDL's software renderer: the stored reference scene, and the
// behaviours a picture shows directly (mirroring, tile flags, fills, flash, effects, placeholder).
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Scratch.h"

#include "TestScene.h"
#include "host/core/Log.h"
#include "host/render/FramePainter.h"

namespace host {
namespace {

using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::pixelAt;

// The painter drawing into an offscreen surface.
struct Offscreen {
  rendertest::SurfacePtr surface;
  SDL_Renderer* renderer = nullptr;
  PictureCache pictures{rendertest::dataDir()};
  std::unique_ptr<FramePainter> painter;

  // A window's frame usually has no alpha channel (RGB888); the headless one has (ARGB8888).
  // Without `painterSeesFrame` the painter leaves every pixel to the renderer, as it once did.
  explicit Offscreen(int w = kWidth, int h = kHeight, Uint32 format = SDL_PIXELFORMAT_ARGB8888,
                     bool painterSeesFrame = true)
      : surface(rendertest::newSurface(w, h, format)) {
    renderer = SDL_CreateSoftwareRenderer(surface.get());
    painter = std::make_unique<FramePainter>(renderer, pictures, kDefaultFontPath,
                                             painterSeesFrame ? surface.get() : nullptr);
  }
  ~Offscreen() {
    painter.reset();
    SDL_DestroyRenderer(renderer);
  }
  void paint(const Camera2D& cam, const DrawList& world, const DrawList* overlay = nullptr,
             const ScreenEffects& fx = {}) {
    painter->paint(cam, world, overlay, fx);
    SDL_RenderFlush(renderer);
  }
  std::uint32_t at(int x, int y) const { return pixelAt(surface.get(), x, y); }
};

// Channels within 1 of each other (blending rounds either way).
::testing::AssertionResult nearColour(std::uint32_t got, std::uint32_t want) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 1)
      return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
  return ::testing::AssertionSuccess();
}

class Picture : public ::testing::Test {
 protected:
  test::CapturedLog capturedLog_;
};

// One unit = 32 pixels, camera centred on the origin, black background.
Camera2D unitCamera(float pixels = 64) {
  Camera2D c;
  c.orthographicSize = pixels / 64.0f;
  c.background = Color::black();
  return c;
}

TEST_F(Picture, ScenePictureMatchesTheStoredReference) {
  Offscreen off;
  rendertest::Scene scene;
  scene.build(off.pictures);
  off.paint(scene.camera, scene.world, &scene.overlay, scene.effects);
  ASSERT_TRUE(off.painter->savePng("render_scene_actual.png"));  // kept for a look
  if (rendertest::updatingReference()) {
    ASSERT_TRUE(off.painter->savePng(rendertest::referencePath()));
    GTEST_SKIP() << "reference rewritten: " << rendertest::referencePath();
  }
  rendertest::SurfacePtr ref = rendertest::loadPng(rendertest::referencePath());
  ASSERT_TRUE(ref) << "missing reference " << rendertest::referencePath();
  ASSERT_EQ(ref->w, kWidth);
  ASSERT_EQ(ref->h, kHeight);
  rendertest::Difference d = rendertest::compare(off.surface.get(), ref.get());
  // The software renderer is exact; the slack is for font and rasteriser library updates.
  EXPECT_LE(d.differing, kWidth * kHeight / 200) << "see render_scene_actual.png in the test folder";
  EXPECT_LT(d.meanAbs, 1.0);
}

// The painter's own copies and blends (pictures kept in the frame's format, see-through pixels
// blended by the painter) leave the reference scene, a large see-through picture and a panel as
// the renderer alone draws them, to the bit, in the headless frame's format and in a window's.
TEST_F(Picture, ThePaintersOwnBlendingDrawsWhatTheRendererDraws) {
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    Offscreen own(kWidth, kHeight, format), renderer(kWidth, kHeight, format, false);
    for (Offscreen* off : {&own, &renderer}) {
      rendertest::Scene scene;
      scene.build(off->pictures);
      SpriteDraw hills{off->pictures.load("hills.svg"), Affine2::trs({-40, 30}), {256, 128}, {0, 0}};
      hills.space = Space::Screen;
      scene.overlay.sprite(hills);
      RectDraw panel{{40, 20, 200, 60}, Color{0.1f, 0.2f, 0.6f, 0.55f}};
      panel.space = Space::Screen;
      scene.overlay.rect(panel);
      off->paint(scene.camera, scene.world, &scene.overlay, scene.effects);
    }
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) mismatches += (own.at(x, y) & 0xFFFFFF) != (renderer.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(mismatches, 0) << SDL_GetPixelFormatName(format);
  }
}

TEST_F(Picture, NegativeScaleMirrorsThePicture) {
  Offscreen a(64, 64), b(64, 64);
  for (auto [off, sx] : {std::pair{&a, 1.0f}, std::pair{&b, -1.0f}}) {
    DrawList list;
    // Pivot off-centre, so a wrong mirror axis would also move the picture.
    list.sprite({off->pictures.load("hero.svg"), Affine2::trs({0.25f, -1}, 0, {sx, 1}), {1, 1.5f}, {0.25f, 0}});
    off->paint(unitCamera(), list);
  }
  // Mirrored about the pivot at x = 0.25 units = pixel column 32 + 8.
  int mismatches = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int mx = 2 * 40 - 1 - x;
      if (mx < 0 || mx >= 64) continue;
      if (a.at(x, y) != b.at(mx, y)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_NE(a.at(40, 40), 0xFF000000u) << "the hero should cover the pivot column";
}

// Each tile flag combination against the unflipped tile moved pixel by pixel: mirror x, mirror y,
// and the diagonal flag swapping x and y before them.
TEST_F(Picture, TileFlagsMirrorAndTurnTiles) {
  struct Case {
    std::uint32_t flags;
    const char* name;
  };
  const Case cases[] = {{kTileFlipX, "x"},
                        {kTileFlipY, "y"},
                        {kTileFlipX | kTileFlipY, "xy"},
                        {kTileFlipDiagonal, "d"},
                        {kTileFlipDiagonal | kTileFlipX, "dx"},
                        {kTileFlipDiagonal | kTileFlipY, "dy"},
                        {kTileFlipDiagonal | kTileFlipX | kTileFlipY, "dxy"}};
  auto render = [](Offscreen& off, std::uint32_t flags) {
    std::uint32_t cell = off.pictures.load("arrow.svg") | flags;
    DrawList list;
    list.tiles({&cell, 1, 1, {-0.5f, 0.5f}, {1, 1}});
    off.paint(unitCamera(32), list);  // 32 pixels per unit: the tile fills the 32x32 output
  };
  Offscreen base(32, 32);
  render(base, 0);
  for (const Case& c : cases) {
    Offscreen off(32, 32);
    render(off, c.flags);
    int mismatches = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        int sx = x, sy = y;
        if (c.flags & kTileFlipY) sy = 31 - sy;
        if (c.flags & kTileFlipX) sx = 31 - sx;
        if (c.flags & kTileFlipDiagonal) std::swap(sx, sy);
        if (off.at(x, y) != base.at(sx, sy)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << "flags " << c.name;
  }
}

// The software renderer gets mirrored and colour-baked copies of pictures once a tint holds for
// two frames; the frames must not change when the copies take over.
TEST_F(Picture, BakedColoursAndMirroredCopiesDrawLikeTheRenderer) {
  Offscreen off(96, 64);
  PictureId hero = off.pictures.load("hero.svg"), ground = off.pictures.load("ground.svg");
  const std::uint32_t cells[] = {ground, ground | kTileFlipX};
  auto frame = [&] {
    DrawList list;
    list.tiles({cells, 2, 1, {-1.5f, -0.5f}, {1, 1}, {0.6f, 0.8f, 1, 1}});
    list.sprite({hero, Affine2::trs({-0.6f, -1}, 0, {-1, 1}), {1, 1.5f}, {0.5f, 0}, {1, 0.5f, 0.25f, 1}});
    list.sprite({hero, Affine2::trs({0.6f, -1}), {1, 1.5f}, {0.5f, 0}, {0.2f, 0.9f, 0.4f, 0.7f}});
    off.paint(unitCamera(), list);
    return std::vector<std::uint32_t>(static_cast<std::uint32_t*>(off.surface->pixels),
                                      static_cast<std::uint32_t*>(off.surface->pixels) + 96 * 64);
  };
  std::vector<std::uint32_t> first = frame();
  int before = off.pictures.rasterizations();
  std::vector<std::uint32_t> second = frame();
  EXPECT_GT(off.pictures.rasterizations(), before) << "the second frame bakes the colours";
  // The renderer's blend for modulated and plain copies rounds a little differently at soft edges.
  auto differing = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 2) {
          ++n;
          break;
        }
    return n;
  };
  EXPECT_EQ(differing(second, first), 0);
  std::vector<std::uint32_t> third = frame();
  EXPECT_EQ(third, second) << "steady from then on";
}

TEST_F(Picture, FlashWhiteDrawsTheShapeInTheTintColour) {
  Offscreen off(64, 64);
  DrawList list;
  list.sprite({off.pictures.load("coin.svg"), Affine2{}, {1.5f, 1.5f}, {0.5f, 0.5f}, {1, 0, 0, 1}, 0, 0,
               Material::FlashWhite});
  off.paint(unitCamera(), list);
  EXPECT_EQ(off.at(32, 32), 0xFFFF0000u);  // the coin's light stripe, now red
  EXPECT_EQ(off.at(20, 32), 0xFFFF0000u);  // its yellow body, red too
  EXPECT_EQ(off.at(1, 1), 0xFF000000u);    // outside the circle: untouched
}

TEST_F(Picture, FillsShowThePartOfThePictureAsked) {
  struct Case {
    Fill fill;
    float amount;
    std::pair<int, int> covered, uncovered;
  };
  // A 40x40 dial centred in a 64x64 output, screen space: x 12..52, y 12..52.
  const Case cases[] = {{Fill::Horizontal, 0.5f, {20, 30}, {44, 30}},
                        {Fill::Vertical, 0.25f, {30, 48}, {30, 20}},
                        {Fill::Radial, 0.3f, {44, 20}, {20, 20}},   // clockwise from the top: right side first
                        {Fill::Radial, 0.8f, {14, 44}, {22, 14}}};  // all but the top-left eighth... and a bit
  for (const Case& c : cases) {
    Offscreen off(64, 64);
    DrawList list;
    list.sprite({off.pictures.load("dial.svg"), Affine2::trs({32, 32}), {40, 40}, {0.5f, 0.5f}, Color::white(), 0, 0,
                 Material::Normal, c.fill, c.amount, Space::Screen});
    off.paint(unitCamera(), list);
    EXPECT_NE(off.at(c.covered.first, c.covered.second), 0xFF000000u) << static_cast<int>(c.fill) << " " << c.amount;
    EXPECT_EQ(off.at(c.uncovered.first, c.uncovered.second), 0xFF000000u) << static_cast<int>(c.fill) << " " << c.amount;
  }
}

TEST_F(Picture, MissingAndBrokenPicturesDrawAPlaceholderAndLogOnce) {
  Offscreen off(64, 64);
  PictureId missing = off.pictures.load("art/nothing_here.svg");
  PictureId broken = off.pictures.load("broken.svg");
  for (int frame = 0; frame < 3; ++frame) {
    DrawList list;
    list.sprite({missing, Affine2::trs({-0.5f, 0}), {1, 2}});
    list.sprite({broken, Affine2::trs({0.5f, 0}), {1, 2}});
    off.paint(unitCamera(), list);
  }
  EXPECT_EQ(Log::captured().size(), 2u);
  EXPECT_EQ(Log::countContaining("art/nothing_here.svg"), 1);
  EXPECT_EQ(Log::countContaining("broken.svg"), 1);
  EXPECT_TRUE(off.pictures.broken(missing));
  EXPECT_TRUE(off.pictures.broken(broken));
  // Magenta and black checks where each picture should be.
  for (int x : {4, 36}) {
    std::uint32_t a = off.at(x, 4), b = off.at(x + 8, 4);
    EXPECT_TRUE((a == 0xFFFF00FFu && b == 0xFF000000u) || (a == 0xFF000000u && b == 0xFFFF00FFu)) << x;
  }
}

TEST_F(Picture, SvgIsRasterisedAgainOnlyWhenTheSizeMovesALot) {
  Offscreen off(64, 64);
  PictureId coin = off.pictures.load("coin.svg");
  auto draw = [&](float worldSize) {
    DrawList list;
    list.sprite({coin, Affine2{}, {worldSize, worldSize}});
    off.paint(unitCamera(), list);
    return off.pictures.rasterizations();
  };
  int first = draw(1.0f);
  EXPECT_EQ(draw(1.0f), first) << "same size: cached";
  EXPECT_EQ(draw(0.9f), first) << "10% smaller: the larger raster serves";
  int bigger = draw(1.5f);
  EXPECT_EQ(bigger, first + 1) << "50% larger: rasterised at the new size";
  EXPECT_EQ(draw(1.0f), bigger) << "back to the first size: still cached";
  EXPECT_EQ(off.pictures.naturalSize(coin), (Vec2{24, 24}));
  EXPECT_EQ(off.pictures.naturalSize(off.pictures.load("arrow.svg")), (Vec2{32, 32})) << "size from the viewBox";
}

TEST_F(Picture, ASizeThatHoldsIsRasterisedToThePixelOnBothAxes) {
  Offscreen off(128, 128);
  PictureId coin = off.pictures.load("coin.svg");  // 24 x 24, drawn 32 pixels per unit here
  auto draw = [&](Vec2 worldSize, int frames) {
    for (int i = 0; i < frames; ++i) {
      DrawList list;
      list.sprite({coin, Affine2{}, worldSize});
      off.paint(unitCamera(128), list);
    }
    return off.pictures.rasterizations();
  };
  const int first = draw({1, 1}, 1);
  // A little smaller, as during a zoom: the first raster stands in until the size holds.
  EXPECT_EQ(draw({0.9f, 0.9f}, PictureCache::kSettleFrames - 1), first);
  EXPECT_EQ(draw({0.9f, 0.9f}, 1), first + 1);
  // Stretched wider than the document: both axes to the pixel, so the copy needs no rescale.
  draw({1.5f, 1.0f}, PictureCache::kSettleFrames + 1);
  const PictureCache::Texture t = off.pictures.texture(coin, 48, 32);
  EXPECT_EQ(t.width, 48);
  EXPECT_EQ(t.height, 32);
  // The stretched coin fills its 48 x 32 box: its rim reaches both ends of the middle row.
  EXPECT_NE(off.at(64 - 23, 64), 0xFF000000u);
  EXPECT_NE(off.at(64 + 22, 64), 0xFF000000u);
  EXPECT_EQ(off.at(64, 64 - 18), 0xFF000000u);  // and is no taller than 32
}

// A zoom draws from the rasters kept, rasterises once where it settles, and the sizes it left
// behind go after a while, so any number of zooms leaves the cache as it was.
TEST_F(Picture, AZoomRasterisesOnceWhereItSettlesAndLeavesNoSizesBehind) {
  Offscreen off(128, 128);
  PictureId coin = off.pictures.load("coin.svg");
  auto draw = [&](float worldSize, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      DrawList list;
      list.sprite({coin, Affine2{}, {worldSize, worldSize}});
      off.paint(unitCamera(128), list);
    }
    return off.pictures.rasterizations();
  };
  const int first = draw(1, 2);
  for (int zooms = 0; zooms < 3; ++zooms) {
    // In by 2% a frame to nearly twice the size, out again: the first raster serves throughout.
    float size = 1;
    for (; size < 1.9f; size *= 1.02f) EXPECT_EQ(draw(size), first) << "zooming in, at " << size;
    for (; size > 1.0f; size /= 1.02f) EXPECT_EQ(draw(size), first) << "zooming out, at " << size;
  }
  const int settled = draw(1.8f, PictureCache::kSettleFrames + 2);
  EXPECT_EQ(settled, first + 1) << "rasterised once where the zoom settled";
  EXPECT_EQ(draw(1.8f, 3), settled);
  // Back at the first size for long enough: the zoomed raster is dropped, and a jump back to its
  // size has to make it again.
  draw(1, PictureCache::kUnusedSizeFrames * 2 + 1);
  EXPECT_EQ(draw(1.8f), settled + 1);
}

TEST_F(Picture, APlainColourIsDrawnAsAFilledRectangleAtAnySize) {
  Offscreen off(64, 64);
  PictureId fill = off.pictures.load("fill.svg");
  DrawList list;
  list.sprite({fill, Affine2{}, {500, 3000}});  // far larger than any raster should be
  list.sprite({fill, Affine2{1, 0, 0, 1, 0, 0.25f}, {0.5f, 0.5f}, {0.5f, 0.5f}, Color{1, 0, 0, 1}});
  off.paint(unitCamera(), list);
  EXPECT_EQ(off.at(2, 2), 0xFF8DB0D6u);
  EXPECT_EQ(off.at(32, 24), 0xFF8D0000u) << "tinted";
  const PictureCache::Texture t = off.pictures.texture(fill, 32000, 1000);
  EXPECT_TRUE(t.solid);
  EXPECT_EQ(t.width, 8) << "kept at the document's own size";
  EXPECT_EQ(off.pictures.rasterizations(), 1);
}

TEST_F(Picture, TextIsRenderedOnceAndRecolouredFreely) {
  Offscreen off(128, 64);
  Camera2D cam = unitCamera();
  for (int frame = 0; frame < 4; ++frame) {
    DrawList overlay, world;
    float fade = 1.0f - 0.2f * static_cast<float>(frame);
    overlay.text("Coins 12", {{64, 32}, 20, {1, 1, 0, fade}, HAlign::Center, VAlign::Middle});
    off.paint(cam, world, &overlay);
  }
  EXPECT_EQ(off.painter->text().renders(), 1);
  Vec2 size = off.painter->text().measure("Coins 12", 20);
  EXPECT_GT(size.x, 40);
  EXPECT_GT(size.y, 15);

  TextCache small(kDefaultFontPath, 2);
  small.attach(off.renderer);
  small.get("a", 12);
  small.get("b", 12);
  small.get("a", 12);  // "a" is now the most recent
  small.get("c", 12);  // evicts "b"
  EXPECT_EQ(small.renders(), 3);
  small.get("a", 12);
  EXPECT_EQ(small.renders(), 3);
  small.get("b", 12);
  EXPECT_EQ(small.renders(), 4);
  EXPECT_EQ(small.size(), 2u);
  small.attach(nullptr);
}

// A large see-through picture is copied piece by piece (opaque parts unblended, clear parts
// skipped): the frame must be the one a single blended copy of the whole texture gives, wherever
// the picture sits and mirrored too.
// The painter blends a large picture's see-through pieces itself and copies its opaque ones in the
// frame's own format: the frame must be the renderer's own blended copy to the bit, in the
// headless frame's format and in a window's.
TEST_F(Picture, ALargeSeeThroughPictureDrawnInPiecesMatchesOneBlendedCopy) {
  struct Case {
    Vec2 topLeft;
    bool mirrored;
    Uint32 format;
  };
  const Case cases[] = {{{20, 40}, false, SDL_PIXELFORMAT_ARGB8888},
                        {{-100, 10}, false, SDL_PIXELFORMAT_ARGB8888},
                        {{200, 120}, false, SDL_PIXELFORMAT_ARGB8888},
                        {{30, 50}, true, SDL_PIXELFORMAT_ARGB8888},
                        {{21, 40}, false, SDL_PIXELFORMAT_RGB888},
                        {{-99, 70}, true, SDL_PIXELFORMAT_RGB888}};
  for (const Case& c : cases) {
    Offscreen pieces(kWidth, kHeight, c.format), whole(kWidth, kHeight, c.format);
    const PictureId hills = pieces.pictures.load("hills.svg");
    DrawList list;
    SpriteDraw s{hills, Affine2::trs(c.topLeft + Vec2{c.mirrored ? 256.0f : 0.0f, 0}, 0, {c.mirrored ? -1.0f : 1.0f, 1}),
                 {256, 128}, {0, 0}};
    s.space = Space::Screen;
    list.sprite(s);
    pieces.paint(unitCamera(), list);
    const PictureCache::Texture t = pieces.pictures.texture(hills, 256, 128, {Material::Normal, c.mirrored});
    ASSERT_FALSE(t.pieces.empty());
    EXPECT_TRUE(std::any_of(t.pieces.begin(), t.pieces.end(), [](const auto& p) { return p.opaque; }));

    // The same picture copied whole, blended, by the renderer itself.
    whole.paint(unitCamera(), DrawList{});
    const PictureCache::Texture plain = whole.pictures.texture(whole.pictures.load("hills.svg"), 256, 128);
    SDL_SetTextureBlendMode(plain.texture, SDL_BLENDMODE_BLEND);
    SDL_Rect from{plain.pad, 0, plain.width, plain.height};
    SDL_Rect to{static_cast<int>(c.topLeft.x), static_cast<int>(c.topLeft.y), 256, 128};
    SDL_RenderCopyEx(whole.renderer, plain.texture, &from, &to, 0, nullptr, c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_RenderFlush(whole.renderer);
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) mismatches += (pieces.at(x, y) & 0xFFFFFF) != (whole.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(mismatches, 0) << "at " << c.topLeft.x << ", " << c.topLeft.y << (c.mirrored ? " mirrored" : "") << " in "
                             << SDL_GetPixelFormatName(c.format);
  }
}

// Opaque rectangles (interface bars, backdrop fills) are filled by copying rows of their colour:
// exactly their pixels, clipped by the output and by the camera's viewport.
TEST_F(Picture, OpaqueRectanglesFillExactlyTheirPixels) {
  Offscreen off(64, 48);
  Camera2D cam = unitCamera(48);
  cam.viewport = {0, 0, 40, 48};  // the world shows in the left 40 columns only
  DrawList world, overlay;
  world.rect({{-100, -100, 200, 200}, Color{0, 0, 1, 1}});
  overlay.rect({{-5, 10, 20, 8}, Color{1, 0, 0, 1}, true, 0, 0, Space::Screen});
  overlay.rect({{50, -3, 30, 6}, Color{0, 1, 0, 1}, true, 0, 0, Space::Screen});
  off.paint(cam, world, &overlay);
  const struct {
    int x, y;
    std::uint32_t want;
  } probes[] = {{39, 40, 0xFF0000FFu}, {40, 40, 0xFF000000u}, {0, 10, 0xFFFF0000u}, {14, 17, 0xFFFF0000u},
                {15, 17, 0xFF0000FFu}, {14, 18, 0xFF0000FFu}, {14, 9, 0xFF0000FFu},  {63, 0, 0xFF00FF00u},
                {50, 2, 0xFF00FF00u},  {49, 2, 0xFF000000u}, {50, 3, 0xFF000000u}};
  for (const auto& p : probes) EXPECT_EQ(off.at(p.x, p.y), p.want) << p.x << ", " << p.y;
}

// An opaque fill across the whole output down to its bottom (a backdrop's fill below its hills)
// hides its rows: they are neither cleared nor drawn before it. Rows it does not cover, and fills
// that leave a column or the bottom uncovered, must still be cleared; nothing of the frame before
// may show through.
TEST_F(Picture, ABackdropFillHidesOnlyTheRowsItCovers) {
  Offscreen off(64, 48);
  const PictureId backdrop = off.pictures.load("fill.svg");  // one opaque colour, 0xFF8DB0D6
  auto screenRect = [](Rect r, Color c) { return RectDraw{r, c, true, 0, 0, Space::Screen}; };
  struct Case {
    const char* name;
    RectDraw fill;
    bool sprite;  // the backdrop picture instead of the rectangle
    std::uint32_t fillColour;
    bool leavesColumnZero;
  };
  const Case cases[] = {
      {"rectangle", screenRect({-5, 20.4f, 80, 100}, Color{0, 0, 1, 1}), false, 0xFF0000FFu, false},
      {"picture", {}, true, 0xFF8DB0D6u, false},
      {"a column left", screenRect({1, 20.4f, 80, 100}, Color{0, 0, 1, 1}), false, 0xFF0000FFu, true},
  };
  for (const Case& c : cases) {
    for (int frame = 0; frame < 3; ++frame) {  // the picture is known to be one colour after a frame
      DrawList stale;
      stale.rect(screenRect({-1, -1, 66, 50}, Color::white()));
      off.paint(unitCamera(), stale);
      DrawList world;
      world.rect(screenRect({10, 5, 20, 30}, Color{0, 1, 0, 1}));  // partly under the fill
      if (c.sprite) {
        SpriteDraw s{backdrop, Affine2::trs({32, 20.4f}), {100, 100}, {0.5f, 0}};
        s.space = Space::Screen;
        world.sprite(s);
      } else {
        world.rect(c.fill);
      }
      off.paint(unitCamera(), world);
    }
    EXPECT_EQ(off.at(15, 19), 0xFF00FF00u) << c.name;
    EXPECT_EQ(off.at(40, 19), 0xFF000000u) << c.name << ": cleared above the fill";
    for (int y : {20, 21, 22, 47}) EXPECT_EQ(off.at(15, y), c.fillColour) << c.name << " row " << y;
    EXPECT_EQ(off.at(63, 47), c.fillColour) << c.name;
    EXPECT_EQ(off.at(0, 40), c.leavesColumnZero ? 0xFF000000u : c.fillColour) << c.name;
  }
}

// The software renderer tints a label slowly; one that keeps its colour gets the colour baked in,
// and the frame does not change when the baked copy takes over.
TEST_F(Picture, ALabelInASteadyColourGetsItBakedAndLooksTheSame) {
  Offscreen off(128, 64);
  auto frame = [&] {
    DrawList overlay, world;
    overlay.text("0000102", {{64, 32}, 20, {0.97f, 0.95f, 0.91f, 1}, HAlign::Center, VAlign::Middle});
    off.paint(unitCamera(), world, &overlay);
    return std::vector<std::uint32_t>(static_cast<std::uint32_t*>(off.surface->pixels),
                                      static_cast<std::uint32_t*>(off.surface->pixels) + 128 * 64);
  };
  const std::vector<std::uint32_t> tinted = frame();
  std::vector<std::uint32_t> baked;
  for (int i = 0; i < TextCache::kBakeAfter; ++i) baked = frame();
  EXPECT_EQ(off.painter->text().renders(), 2) << "the white label, then its baked copy";
  int worst = 0;
  for (std::size_t i = 0; i < baked.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>((baked[i] >> shift) & 0xFF) - static_cast<int>((tinted[i] >> shift) & 0xFF)));
  EXPECT_LE(worst, 2) << "the renderer's blend for modulated and plain copies rounds a little differently";
  EXPECT_EQ(frame(), baked) << "steady from then on";
  EXPECT_EQ(off.painter->text().renders(), 2);
}

TEST_F(Picture, ShakeShiftsRowsAndCoversLayerBelowTheInterface) {
  const int w = 200, h = 100;
  Offscreen off(w, h);
  Camera2D cam;
  cam.orthographicSize = 50;  // one unit per pixel
  cam.background = Color::black();
  DrawList world, overlay;
  world.rect({{-10, -50, 20, 100}, Color::white()});  // a white band over pixel columns 90..109
  overlay.rect({{0, 0, 10, 10}, {0, 0, 1, 1}, true, 0, 0, Space::Screen});

  ScreenEffects fx;
  fx.addShake({0.3f, 15, 2});
  off.paint(cam, world, &overlay, fx);
  for (int y = 10; y < h; y += 7) {
    int strip = y / FramePainter::kShakeStripPixels * FramePainter::kShakeStripPixels;
    float rowMid = static_cast<float>(strip) + FramePainter::kShakeStripPixels * 0.5f;
    int shift = static_cast<int>(std::lround(fx.rowOffset(rowMid, w, h)));
    EXPECT_EQ(off.at(90 + shift, y), 0xFFFFFFFFu) << "row " << y;
    EXPECT_EQ(off.at(89 + shift, y), 0xFF000000u) << "row " << y;
  }
  EXPECT_EQ(off.at(5, 5), 0xFF0000FFu) << "the interface does not shake";

  ScreenEffects cover;
  cover.blackCover = {0, 0, 0, 1};
  cover.fade = {1, 0, 0, 0.5f};
  off.paint(cam, world, &overlay, cover);
  EXPECT_TRUE(nearColour(off.at(100, 50), 0xFF800000u)) << "level hidden, then half red over it";
  EXPECT_TRUE(nearColour(off.at(5, 5), 0xFF800080u)) << "interface over the cover, under the fade";
}

}  // namespace
}  // namespace host
