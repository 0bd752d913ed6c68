// One 1280x720 frame through the software renderer: a tile layer covering the screen, 2,000
// sprites (some mirrored, some tinted) and 50 text labels, with pictures and text already cached.
// Besides Google Benchmark's table it prints the frame time with and without the labels (the
// share of the frame spent on text) and the C++ heap allocations per frame once warm.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/render/FramePainter.h"

namespace {
// Running total for the whole program: operator new adds to it, and main subtracts two readings to
// get a per-frame figure.
std::atomic<long> allocations{0};
}  // namespace

// Counts every C++ heap allocation, to show that a warm frame makes none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  // Relaxed order is enough because only the total matters; the counter guards no other data.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so a zero-size request
  // takes one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must use std::free, since the replaced operator new takes its memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace host;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSprites = 2000, kLabels = 50;

// Members initialise in declaration order, and later ones use earlier ones: the renderer needs the
// surface, and the painter needs the renderer and pictures. Keep that order.
struct Bench {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  PictureCache pictures{RENDER_BENCH_DATA};
  FramePainter painter{renderer, pictures};
  Camera2D camera;
  DrawList world{4096}, overlay{256};
  ScreenEffects effects;
  std::vector<std::uint32_t> cells;
  struct Placed { PictureId picture; Vec2 position, size; float scaleX; Color tint; };
  std::vector<Placed> sprites;
  std::vector<std::string> labels;
  int columns = 0, rows = 0;

  Bench() {
    camera.orthographicSize = 11.25f;  // 32 pixels per unit: 32-pixel tiles, 40 x 23 of them
    // At 32 pixels per unit the view is 40 by 22.5 units, so this centre shows x 0 to 40 and y 0
    // to 22.5, the range the sprites are scattered over.
    camera.position = {20, 11.25f};
    camera.background = {0.5f, 0.7f, 0.9f, 1};
    PictureId ground = pictures.load("ground.svg"), arrow = pictures.load("arrow.svg");
    PictureId hero = pictures.load("hero.svg"), coin = pictures.load("coin.svg");
    columns = 41;
    rows = 24;
    cells.resize(static_cast<std::size_t>(columns * rows));
    // The flip flag is combined with the picture id in one cell value. Of the 984 cells, indices
    // 0, 7, ... 980 become mirrored arrows: 141 in all.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = (i % 7 == 0) ? (arrow | kTileFlipX) : ground;
    // A fixed seed repeats the same layout on each run with the same C library, so timings stay
    // comparable.
    std::srand(12345);
    auto rnd = [] { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
    for (int i = 0; i < kSprites; ++i) {
      bool isHero = i % 2 == 0;
      sprites.push_back({isHero ? hero : coin, {rnd() * 40, rnd() * 22.5f},
                         isHero ? Vec2{1, 1.5f} : Vec2{0.75f, 0.75f}, (i % 3 == 0) ? -1.0f : 1.0f,
                         (i % 5 == 0) ? Color{1, 0.6f, 0.6f, 1} : Color::white()});
    }
    // Built once here, so that frame() formats no strings and their allocations stay out of the
    // count.
    for (int i = 0; i < kLabels; ++i) labels.push_back("Label " + std::to_string(i) + ": 1234 coins");
  }
  ~Bench() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  void frame(bool withText) {
    world.clear();
    overlay.clear();
    world.tiles({cells.data(), columns, rows, {0, 23}, {1, 1}});
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const Placed& p = sprites[i];
      world.sprite({p.picture, Affine2::trs(p.position, 0, {p.scaleX, 1}), p.size, {0.5f, 0}, p.tint, 1,
                    static_cast<int>(i % 10)});
    }
    // Five columns by ten rows: label 49 lands at x = 20 + 4 * 250 = 1020, y = 20 + 9 * 68 = 632,
    // still on screen.
    if (withText)
      for (int i = 0; i < kLabels; ++i)
        overlay.text(labels[static_cast<std::size_t>(i)],
                     {{static_cast<float>(20 + (i % 5) * 250), static_cast<float>(20 + (i / 5) * 68)}, 20,
                      Color::white()});
    painter.paint(camera, world, &overlay, effects);
    // SDL may batch render commands; flushing runs them now, so their cost falls inside the frame
    // being timed.
    SDL_RenderFlush(renderer);
  }
};

// Built on first use and then shared by the benchmarks and main, so pictures and text cached by
// one are warm for the next.
Bench& bench() {
  static Bench b;
  return b;
}

void BM_Frame(benchmark::State& state) {
  Bench& b = bench();
  bool text = state.range(0) != 0;
  b.frame(text);  // warm the caches
  for (auto _ : state) b.frame(text);
  state.SetLabel(text ? "tiles + 2000 sprites + 50 labels" : "tiles + 2000 sprites");
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Mean wall-clock time per frame; `frames` must be above zero because it is the divisor.
double msPerFrame(bool text, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) bench().frame(text);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}
}  // namespace

int main(int argc, char** argv) {
  host::Log::setEcho(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  Bench& b = bench();
  // A benchmark filter may have run nothing, so warm the caches before measuring.
  b.frame(true);
  double full = msPerFrame(true, 200), noText = msPerFrame(false, 200);
  long before = allocations.load();
  for (int i = 0; i < 100; ++i) b.frame(true);
  double allocsPerFrame = static_cast<double>(allocations.load() - before) / 100.0;
  // The text share is the difference over the full time: 8 ms with labels and 6 ms without gives
  // 25%.
  std::printf("frame %.2f ms (goal 8 ms), without labels %.2f ms: text takes %.0f%% of the frame\n", full, noText,
              100.0 * (full - noText) / full);
  std::printf("drawn per frame: %d, picture rasterisations in total: %d, text renders in total: %d\n",
              b.painter.stats().drawn, b.pictures.rasterizations(), b.painter.text().renders());
  std::printf("C++ heap allocations per warm frame: %.2f\n", allocsPerFrame);
  benchmark::Shutdown();
  return 0;
}
