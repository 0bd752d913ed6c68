// The frame the player gets: the real "Playing" scene of levels 1 and 4, their finish scripts
// replayed at 60 steps a second, drawn at 1280 x 720 by the game window's own renderer and shown
// with SDL_RenderPresent each frame (no wait for vertical sync). The renderer is SDL's software one
// (the one the window falls back to, and the slowest: a phone's GPU does this work in hardware),
// drawing into the window's framebuffer in the window's pixel format. Under a virtual display (Xvfb,
// DISPLAY set) that is a real X window; without one SDL's offscreen video driver gives a window
// framebuffer of the same format (its present copies nothing out).
//
// The first two seconds of each script (the start sequence, every picture rasterised) run before
// the clock starts. Each level runs paced, a frame every 1/60 s as the window shows them (the
// figure to hold against the window's CPU per frame), and back to back (steadier, for comparing
// one build with another). Reports the time per frame, the heap allocations per frame and the pictures
// rasterised while timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "app/InputScript.h"
#include "host/core/Launch.h"
#include "host/core/Time.h"
#include "host/render/PictureCache.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWindow.h"

using namespace host;

namespace {

constexpr int kWarmFrames = 120;
// After the script's last event: time to reach the flag and show the finish panel.
constexpr double kScriptMarginSeconds = 3;

struct Script {
  std::vector<app::InputEvent> events;
  long frames = 0;  // frames the run takes at 60 a second
};

Script loadScript(int level) {
  const std::string path =
      std::string(RIDGELINE_LEVEL_SCRIPTS) + "/level" + std::to_string(level) + "_finish.txt";
  std::vector<std::string> errors;
  Script s;
  s.events = app::loadInputScript(path, errors);
  if (!errors.empty() || s.events.empty()) {
    std::fprintf(stderr, "cannot play %s: %s\n", path.c_str(), errors.empty() ? "no events" : errors[0].c_str());
    std::exit(2);
  }
  s.frames = static_cast<long>((s.events.back().time + kScriptMarginSeconds) * 60);
  return s;
}

// The window the game opens, on the software renderer.
void useWindowSoftwareRenderer() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

void BM_WindowedLevelFrame(benchmark::State& state, int level, const Script* script, bool paced) {
  bench::setUpGame();
  Launch::get().level = level;
  {
    PictureCache pictures(RIDGELINE_SOURCE_ASSETS);
    SdlWindow window;
    SdlRenderer renderer(window, pictures, /*vsync=*/false);
    Input input;
    Keyboard::install(&input);
    PhysicsModule physics;
    RenderModule render(&renderer);
    AudioModule audio(std::make_unique<HeadlessAudio>());
    UiModule ui;
    app::InputScriptPlayer player;
    player.setEvents(script->events);
    SceneManager::loadSceneNow("Playing");
    Engine& e = Engine::instance();
    auto step = [&] {
      input.beginFrame();
      window.pumpEvents(input);
      player.apply(input, Time::unscaledTime());
      e.frame(1.0f / 60);
      renderer.present();
    };
    for (int i = 0; i < kWarmFrames; ++i) step();
    const int rasterized = pictures.rasterizations();
    const long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    // Paced as the window is, a frame every 1/60 s: between frames the caches cool as they do in
    // the game, where the other programs of the machine run while it waits for the next frame
    // (run back to back, the same frames cost much less than the window's).
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (auto _ : state) {
      step();
      if (!paced) continue;
      state.PauseTiming();
      next += period;
      if (const auto now = Clock::now(); now < next) std::this_thread::sleep_until(next);
      else next = now;
      state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["rasterized_while_timed"] = pictures.rasterizations() - rasterized;
    state.counters["drawn"] = renderer.stats().drawn;
    state.SetLabel(renderer.driverName() + " " + SDL_GetCurrentVideoDriver() + " " +
                   SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window.sdlWindow())));
    Engine::reset();
    Keyboard::install(nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  useWindowSoftwareRenderer();
  static Script scripts[2] = {loadScript(1), loadScript(4)};
  const int levels[2] = {1, 4};
  for (int i = 0; i < 2; ++i)
    for (bool paced : {true, false})
      benchmark::RegisterBenchmark(
          ("BM_WindowedLevelFrame/level" + std::to_string(levels[i]) + (paced ? "" : "/back_to_back")).c_str(),
          BM_WindowedLevelFrame, levels[i], &scripts[i], paced)
          ->Unit(benchmark::kMicrosecond)
          ->MeasureProcessCPUTime()  // every thread, as /proc counts the window's
          ->Iterations(scripts[i].frames - kWarmFrames);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
