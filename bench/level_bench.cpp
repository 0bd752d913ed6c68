// A frame of the reference level: the real "Playing" scene with level 1 (the movement map), the
// player running right, every engine module but the renderer. Reports the time per frame and the
// heap allocations per frame once the level runs.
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
#include "host/ui/UiModule.h"

using namespace host;

namespace {

void BM_LevelFrame(benchmark::State& state) {
  bench::setUpGame();
  Launch::get().level = 1;  // as the program does for the level scene started without a choice
  {
    bench::HeadlessLevel level;
    Input& input = level.input;
    Engine& e = Engine::instance();
    input.keyDown("Right");
    // Two seconds of start sequence, then a second of running to warm every pool and buffer.
    for (int i = 0; i < 180; ++i) e.frame(1.0f / 60);
    state.counters["allocs_per_frame"] = bench::timeRunningFrames(state, input);
  }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
