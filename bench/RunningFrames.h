#pragma once
// The timed loop of the benchmarks that play a level: the hero holds Right, and is put back at the
// start now and then so it keeps running inside the map.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/input/Input.h"

namespace bench {

constexpr int kFramesBeforeRestart = 240;

// Runs the benchmark's frames at 60 per second and returns the heap allocations per frame.
inline double timeRunningFrames(benchmark::State& state, host::Input& input) {
  host::Engine& e = host::Engine::instance();
  const long before = allocations.load();
  traceAllocationsFromHere();
  long frames = 0;
  for (auto _ : state) {
    input.beginFrame();
    e.frame(1.0f / 60);
    if (++frames % kFramesBeforeRestart == 0) {
      state.PauseTiming();
      if (host::GameObject* p = e.findWithTag("Player")) p->transform().setPosition({3.5f, 3.2f, 0});
      state.ResumeTiming();
    }
  }
  return frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0;
}

}  // namespace bench
