// The moving platforms' cost per frame:
//  - BM_PlatformsOnLevel/moving:0 and /moving:1: a whole frame of the reference level (the real
//    "Playing" scene with the movement test map, every engine module but the renderer) with 50
//    `level/MovingPlatform`s in two rows over it, 46 of them carrying a walking swordsman and the
//    first the hero (the three nearest to it carry nobody, so that no fight starts). With 0 the platforms stand (speed 0: they run their frame step but
//    find nobody to move); with 1 they travel, half sideways and half up and down, carrying their
//    riders. The difference is the platforms' work: their probes and the moves they give their
//    passengers (goal: at most 200 us per frame, and 0 heap allocations per frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Random.h"
#include "host/data/Resources.h"
#include "player/PlatformControllerNEW.h"
#include "player/Player.h"

using namespace host;

namespace {

constexpr int kPlatforms = 50;

void BM_PlatformsOnLevel(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  bench::setUpGame();
  Launch::get().mapFile = "levels/test/movement.tmj";
  Random::seed(3);
  {
    bench::HeadlessLevel level;
    Engine& e = Engine::instance();
    GameObject* hero = bench::startUnhurtable();
    GameObject* plank = Resources::loadTemplate("prefabs/level/MovingPlatform");
    GameObject* walker = Resources::loadTemplate("prefabs/enemies/Swordsman");
    std::vector<PlatformControllerNEW*> platforms;
    for (int i = 0; i < kPlatforms; ++i) {
      // Two rows of 25 over the map, 3.6 apart: room for a sideways trip of 0.5 each way.
      const Vec3 at{2.5f + 3.6f * static_cast<float>(i % 25), 7.5f + 3.0f * static_cast<float>(i / 25), 0};
      auto* p = e.instantiate(*plank, at, Quat{})->getComponent<PlatformControllerNEW>();
      p->drawLine = false;
      p->speed = moving ? 1.5f : 0;
      p->waitTime = 0;
      p->localWaypoints = i % 2 == 0 ? std::vector<Vec3>{{-0.5f, 0, 0}, {0.5f, 0, 0}}
                                     : std::vector<Vec3>{{0, -0.5f, 0}, {0, 0.5f, 0}};
      platforms.push_back(p);
      // The hero rides the first one; the swordsmen keep away from it (not on its platform, the
      // one beside it or the two above), since the loot and deaths of a fight are no part of
      // the platforms' cost.
      if (i % 25 >= 2) e.instantiate(*walker, at + Vec3{0, 0.3f, 0}, Quat{});
    }
    if (hero) hero->transform().setPosition(platforms[0]->transform().position() + Vec3{0.8f, 0.3f, 0});
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);  // land, start patrolling, warm the pools
    const long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    long frames = 0;
    for (auto _ : state) {
      level.input.beginFrame();
      e.frame(1.0f / 60);
      ++frames;
    }
    const long allocated = bench::allocations.load() - before;
    int carrying = 0;
    for (PlatformControllerNEW* p : platforms) carrying += p->isStanding() ? 1 : 0;
    state.counters["platforms_with_riders"] = carrying;
    state.counters["hero_y"] = hero ? hero->transform().position().y : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
  }
  Launch::get().mapFile.clear();
}
BENCHMARK(BM_PlatformsOnLevel)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
