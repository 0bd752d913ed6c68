#pragma once
// The small scene the picture tests draw, and the helpers to draw offscreen and compare frames.
// Shared by the painter test and the headless backend test, which must produce the same picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/render/Camera2D.h"
#include "host/render/DrawList.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/PictureCache.h"
#include "host/render/ScreenEffects.h"

namespace rendertest {

inline std::string dataDir() { return RENDER_TEST_DATA; }
inline std::string referencePath() { return dataDir() + "/scene_reference.png"; }
// Set RIDGELINE_UPDATE_REFERENCE=1 to rewrite the stored reference picture from this run:
//   RIDGELINE_UPDATE_REFERENCE=1 ctest -R ScenePicture
inline bool updatingReference() {
  const char* v = std::getenv("RIDGELINE_UPDATE_REFERENCE");
  return v && *v && *v != '0';
}

constexpr int kWidth = 320, kHeight = 180;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Scene {
  std::vector<std::uint32_t> cells;
  host::DrawList world{256};
  host::DrawList overlay{64};
  host::Camera2D camera;
  host::ScreenEffects effects;

  void build(host::PictureCache& pictures) {
    using namespace host;
    PictureId hero = pictures.load("hero.svg");
    PictureId coin = pictures.load("coin.svg");
    PictureId ground = pictures.load("ground.svg");
    PictureId arrow = pictures.load("arrow.svg");
    PictureId dial = pictures.load("dial.svg");
    PictureId missing = pictures.load("no_such_picture.svg");

    camera.position = {0, 1};
    camera.orthographicSize = 3;  // 30 pixels per unit on a 180-pixel-high output
    camera.background = {0.55f, 0.78f, 0.95f, 1};

    // Two rows of ground across the bottom, some mirrored, and a hole.
    const int columns = 12, rows = 2;
    cells.assign(columns * rows, ground);
    cells[3] = kNoPicture;
    cells[5] = ground | kTileFlipX;
    cells[columns + 4] = arrow | kTileFlipDiagonal;
    cells[columns + 7] = arrow | kTileFlipY;
    world.tiles({cells.data(), columns, rows, {-6, 0}, {1, 1}, Color::white(), 0, 0});

    // Sprites: pivots at the feet, one mirrored, one rotated, one flashing, one tinted.
    world.sprite({hero, Affine2::trs({-3, 0}), {1, 1.5f}, {0.5f, 0}, Color::white(), 1, 0});
    world.sprite({hero, Affine2::trs({-1.5f, 0}, 0, {-1, 1}), {1, 1.5f}, {0.5f, 0}, Color::white(), 1, 0});
    world.sprite({hero, Affine2::trs({0, 0}), {1, 1.5f}, {0.5f, 0}, {1, 0.2f, 0.2f, 1}, 1, 1, Material::FlashWhite});
    world.sprite({arrow, Affine2::trs({1.6f, 1}, 30), {1, 1}, {0.5f, 0.5f}, Color::white(), 1, 0});
    world.sprite({coin, Affine2::trs({3, 1.5f}), {0.7f, 0.7f}, {0.5f, 0.5f}, {1, 1, 1, 0.6f}, 1, 0});
    world.sprite({missing, Affine2::trs({4.5f, 1}), {1, 1}, {0.5f, 0.5f}, Color::white(), 1, 0});
    // Drawn first but on a lower layer-order: stays behind the coin it overlaps.
    world.sprite({coin, Affine2::trs({3.3f, 1.8f}), {0.7f, 0.7f}, {0.5f, 0.5f}, {0.3f, 1, 0.3f, 1}, 0, 5});

    const Vec2 zigzag[] = {{-5.5f, 3.5f}, {-4.5f, 2.5f}, {-3.5f, 3.5f}, {-2.5f, 2.5f}};
    world.line(zigzag, {0.1f, {0.8f, 0.1f, 0.6f, 1}, false, 2, 0});
    world.rect({{2.2f, 2.4f, 1.2f, 0.8f}, {0.1f, 0.1f, 0.4f, 0.5f}, true, 2, 0});

    ParticleSettings ps;
    ps.maxParticles = 16;
    ps.ratePerSecond = 0;
    ps.speedMin = 1;
    ps.speedMax = 2;
    ps.spread = 120;
    ps.sizeStart = 0.25f;
    ps.sizeEnd = 0.05f;
    ps.colorStart = {1, 0.6f, 0, 1};
    ps.colorEnd = {1, 0, 0, 0.2f};
    ps.sortingLayer = 2;
    ParticleEmitter emitter(ps, 7);
    emitter.setPosition({-0.5f, 3});
    emitter.burst(12);
    emitter.update(0.4f);
    emitter.submit(world);

    // Interface: a label and a cool-down dial, in pixels.
    overlay.text("Ridgeline 42", {{kWidth / 2.0f, 4}, 16, Color::white(), HAlign::Center, VAlign::Top});
    overlay.sprite({dial, Affine2::trs({290, 30}), {40, 40}, {0.5f, 0.5f}, Color::white(), 0, 0, Material::Normal,
                    Fill::Radial, 0.7f, Space::Screen});
  }
};

inline SurfacePtr newSurface(int w = kWidth, int h = kHeight, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

inline SurfacePtr loadPng(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  return s;
}

inline std::uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

struct Difference {
  int differing = 0;   // pixels with a channel off by more than the tolerance
  double meanAbs = 0;  // mean absolute channel difference over all pixels
};
inline Difference compare(const SDL_Surface* a, const SDL_Surface* b, int tolerance = 24) {
  // Colour only: the frame is opaque, and how the renderer's blend leaves the alpha channel at soft
  // edges does not show.
  Difference d;
  long long sum = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      std::uint32_t p = pixelAt(a, x, y), q = pixelAt(b, x, y);
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        int diff = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        sum += diff;
        worst = std::max(worst, diff);
      }
      if (worst > tolerance) ++d.differing;
    }
  d.meanAbs = static_cast<double>(sum) / (3.0 * a->w * a->h);
  return d;
}

}  // namespace rendertest
