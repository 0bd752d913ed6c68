// The frame the window shows: the real "Playing" scene with level 1, the player running right,
// every engine module, and everything drawn at 1280 x 720 by SDL's software renderer (the
// renderer the window falls back to, and the slowest: a phone's GPU does this work in hardware).
// Reports the time per frame and the heap allocations per frame once the level runs.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "RunningFrames.h"
#include "app/Program.h"
#include "host/audio/HeadlessAudio.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/render/PictureCache.h"
#include "host/ui/UiModule.h"

using namespace host;

namespace {

void BM_WindowedLevelFrame(benchmark::State& state) {
  bench::setUpGame();
  Launch::get().level = 1;  // as the program does for the level scene started without a choice
  {
    PictureCache pictures(RIDGELINE_SOURCE_ASSETS);
    HeadlessRenderer renderer(pictures, 1280, 720);
    Input input;
    Keyboard::install(&input);
    PhysicsModule physics;
    RenderModule render(&renderer);
    AudioModule audio(std::make_unique<HeadlessAudio>());
    UiModule ui;
    SceneManager::loadSceneNow("Playing");
    Engine& e = Engine::instance();
    input.keyDown("Right");
    // Two seconds of start sequence, then a second of running: every picture is rasterised and
    // every pool and buffer warm.
    for (int i = 0; i < 180; ++i) e.frame(1.0f / 60);
    const int rasterized = pictures.rasterizations();
    state.counters["allocs_per_frame"] = bench::timeRunningFrames(state, input);
    state.counters["rasterized_while_timed"] = pictures.rasterizations() - rasterized;
    state.counters["drawn"] = renderer.stats().drawn;
    Engine::reset();
    Keyboard::install(nullptr);
  }
}
BENCHMARK(BM_WindowedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
