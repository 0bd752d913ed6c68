// Darts over the reference level: the real "Playing" scene with level 1, the player standing,
// and N darts in flight at once, each casting its line every frame. Ended darts are thrown again
// from the pool, as continuous fire would. Reports the time per frame and the heap allocations
// per frame; the 0-dart run is the level's own cost, to subtract. The second argument throws the
// darts above all terrain, so that none ends before its time.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "app/Program.h"
#include "combat/SimpleProjectile.h"
#include "common/SpawnSystemHelper.h"
#include "host/audio/HeadlessAudio.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/ui/UiModule.h"

using namespace host;

namespace {

// Throws dart `i` again: spread over the map's width and the heights of its terrain, half of
// them to the left, so some cross open air and some meet slopes and walls.
void launch(GameObject* dart, int i, GameObject* owner, bool highUp) {
  if (dart->activeSelf()) return;
  const float x = 2.0f + static_cast<float>((i * 37) % 76);
  const float y = highUp ? 12.5f : 3.3f + static_cast<float>(i % 9) * 0.6f;
  dart->transform().setPosition({x, y, 0});
  dart->getComponent<SimpleProjectile>()->Initialize(owner, {i % 2 ? -1.0f : 1.0f, (i % 5 - 2) * 0.05f}, {0, 0},
                                                    false, false, 30, 10);
  dart->setActive(true);
}

void BM_DartsOverTheLevel(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool highUp = state.range(1) != 0;  // above all terrain: no dart ends early
  bench::setUpGame();
  {
    bench::HeadlessLevel level;
    Engine& e = Engine::instance();
    for (int i = 0; i < 150; ++i) e.frame(1.0f / 60);  // the start sequence: the level is playing

    GameObject* dartTemplate = Resources::loadTemplate("prefabs/combat/Dart");
    GameObject* owner = e.findWithTag("Player");
    std::vector<GameObject*> darts;
    if (dartTemplate && count > 0) {
      Projectile::Preload(dartTemplate, count);
      for (const auto& d : SpawnSystemHelper::Instance->instantiatedObjects[dartTemplate->instanceId()])
        darts.push_back(d.get());
    }
    auto relaunch = [&] {
      for (int i = 0; i < static_cast<int>(darts.size()); ++i) launch(darts[i], i, owner, highUp);
    };
    // Warm every pool and buffer: darts thrown, ended, sparks placed, thrown again.
    for (int i = 0; i < 180; ++i) {
      relaunch();
      e.frame(1.0f / 60);
    }
    long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    long frames = 0;
    for (auto _ : state) {
      relaunch();
      e.frame(1.0f / 60);
      ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::allocations.load() - before) / frames : 0;
    int flying = 0;
    for (GameObject* d : darts) flying += d->activeSelf();
    state.counters["darts_in_flight"] = flying;
  }
}
BENCHMARK(BM_DartsOverTheLevel)->Args({0, 0})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
