// The traps' cost per frame: a whole frame of the reference level (the real "Playing" scene with
// the movement test map, every engine module but the renderer), BM_TrapsOnLevel/traps:0 bare and
// /traps:1 with 100 traps watching for the hero, 20 of each: reflecting lasers bouncing three
// times between two walls, spike blocks, spear traps, flame vents (firing on their rhythm) and
// blinking mines. None is set off. The difference is the traps' work (goal: at most 250 us per
// frame, and 0 heap allocations per frame: the beams and their sparks are updated in place).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Random.h"
#include "host/data/Resources.h"
#include "level/LaserObstacle.h"
#include "player/Player.h"

using namespace host;

namespace {

constexpr int kEach = 20;

GameObject* wall(Engine& e, Vec3 at) {
  GameObject* o = e.createObject("Mirror");
  o->setLayer(LayerMask::NameToLayer("Ground"));
  o->transform().setPosition(at);
  o->addComponent<BoxCollider2D>()->setSize({0.5f, 12});
  return o;
}

void BM_TrapsOnLevel(benchmark::State& state) {
  const bool traps = state.range(0) != 0;
  bench::setUpGame();
  Launch::get().mapFile = "levels/test/movement.tmj";
  Random::seed(3);
  {
    bench::HeadlessLevel level;
    Engine& e = Engine::instance();
    bench::startUnhurtable();
    std::vector<LaserObstacle*> lasers;
    if (traps) {
      const char* kinds[] = {"SpikeBlock", "SpearTrap", "FlameVent", "Mine"};
      for (int i = 0; i < kEach; ++i) {
        // Well away from the hero (it stands near x 3.5 on the ground), in rows over the map.
        const float x = 12 + 4.0f * float(i);
        GameObject* laser = e.instantiate(*Resources::loadTemplate("prefabs/traps/Laser"), Vec3{x, 40, 0}, Quat{});
        laser->transform().setEulerAngles({0, 0, -80});  // to the right, a little up
        auto* l = laser->getComponent<LaserObstacle>();
        l->type = LaserObstacle::Type::Reflect;
        wall(e, {x - 0.6f, 44, 0});
        wall(e, {x + 2.0f, 44, 0});
        lasers.push_back(l);
        for (int k = 0; k < 4; ++k)
          e.instantiate(*Resources::loadTemplate(std::string("prefabs/traps/") + kinds[k]),
                        Vec3{x, 20.0f + 4.0f * float(k), 0}, Quat{});
      }
    }
    for (int i = 0; i < 240; ++i) e.frame(1.0f / 60);  // every vent has fired once; pools warm
    const long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    long frames = 0;
    for (auto _ : state) {
      level.input.beginFrame();
      e.frame(1.0f / 60);
      ++frames;
    }
    const long allocated = bench::allocations.load() - before;
    double segments = 0;
    for (LaserObstacle* l : lasers) segments += double(l->Beam().size() - 1);
    state.counters["laser_segments"] = lasers.empty() ? 0 : segments / double(lasers.size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
  }
  Launch::get().mapFile.clear();
}
BENCHMARK(BM_TrapsOnLevel)->ArgName("traps")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
