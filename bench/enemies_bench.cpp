// The enemies' cost per frame and the launcher's worst case:
//  - BM_EnemiesOnLevel/N: a whole frame of the reference level (the real "Playing" scene with
//    the movement test map, every engine module but the renderer, the hero running right) with N swordsmen
//    awake and patrolling along it: their decisions, movement through their controllers, look-
//    aheads, health bars and animators, with the physics. Reports microseconds and heap
//    allocations per frame once running (goals with 100: at most 300 us more than with none, and
//    0 allocations).
//  - BM_WalkersOnLevel/N: the same with N shell walkers, each looking ahead and biting (goals the
//    same: at most 300 us more than with none, and 0 allocations).
//  - BM_LauncherUnreachable: SmartProjectileAttack's aim search for a target no arc reaches, the
//    search running to its caps (goal: at most 50 us per shot).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "app/Program.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/SmartEnemyGrounded.h"
#include "enemies/SmartProjectileAttack.h"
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
#include "host/core/Random.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/ui/UiModule.h"
#include "player/Player.h"

using namespace host;

namespace {

// The frame with `count` copies of `prefab` awake on the reference level; `prepare` sets each up.
template <class Census, class Prepare>
void enemiesOnLevel(benchmark::State& state, const char* prefab, Prepare prepare) {
  const int count = static_cast<int>(state.range(0));
  bench::setUpGame();
  // The movement test map, the level all the frame benchmarks were first measured on; the
  // enemies are spread over its known stretches (level 1 is a designed level that changes).
  Launch::get().mapFile = "levels/test/movement.tmj";
  Random::seed(3);
  {
    bench::HeadlessLevel level;
    Input& input = level.input;
    Engine& e = Engine::instance();
    input.keyDown("Right");
    bench::startUnhurtable();
    GameObject* templ = Resources::loadTemplate(prefab);
    for (int i = 0; i < count; ++i) {
      // Spread over the map's first flat stretches and slopes, short of its spikes, fire and deep
      // water (from x 42 on), dropped from above the ground.
      const float x = 1.5f + static_cast<float>(i % 50) * 0.75f;
      prepare(e.instantiate(*templ, {x, 6.0f + static_cast<float>(i / 50), 0}, Quat{}));
    }
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);  // land, start patrolling, warm the pools
    long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    long frames = 0;
    for (auto _ : state) {
      input.beginFrame();
      e.frame(1.0f / 60);
      if (++frames % 240 == 0) {
        state.PauseTiming();
        if (GameObject* p = e.findWithTag("Player")) p->transform().setPosition({3.5f, 3.2f, 0});
        state.ResumeTiming();
      }
    }
    // Counted before the census below, whose list is no part of a frame.
    const long allocated = bench::allocations.load() - before;
    std::vector<Census*> alive;
    e.findObjectsOfType(alive);
    state.counters["enemies"] = static_cast<double>(alive.size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / frames : 0;
  }
  Launch::get().mapFile.clear();
}

void BM_EnemiesOnLevel(benchmark::State& state) {
  enemiesOnLevel<SmartEnemyGrounded>(state, "prefabs/enemies/Swordsman", [](GameObject*) {});
}
BENCHMARK(BM_EnemiesOnLevel)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same with shell walkers, each looking ahead for the hero and biting when it is in reach.
void BM_WalkersOnLevel(benchmark::State& state) {
  enemiesOnLevel<EnemyGrounded>(state, "prefabs/enemies/Walker", [](GameObject* o) {
    if (auto* w = o->getComponent<EnemyGrounded>()) w->attackType = EnemyGrounded::WeaponsType::Melee;
  });
}
BENCHMARK(BM_WalkersOnLevel)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_LauncherUnreachable(benchmark::State& state) {
  SmartProjectileAttack::Aim aim;
  aim.type = SmartProjectileAttack::ShootingType::FixedAngle;
  aim.start = {0, 0};
  aim.target = {2, 80};  // far above anything a 45° arc reaches within the caps
  aim.angle = 45;
  aim.stepForce = 0.5f;
  aim.gravityY = -9.81f;
  aim.sampleStep = 0.02f * 0.1f;
  int trials = 0;
  for (auto _ : state) {
    SmartProjectileAttack::Solution s = SmartProjectileAttack::Solve(aim);
    benchmark::DoNotOptimize(s);
    trials = s.trials;
  }
  state.counters["trials"] = trials;
}
BENCHMARK(BM_LauncherUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
