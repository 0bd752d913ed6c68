// The boss shots' cost per frame:
//  - BM_BossShotsOnLevel/N: a whole frame of the reference level (the real "Playing" scene with
//    the movement test map, every engine module but the renderer, the hero running right) with N
//    boss shots in flight: for 300, 100 homing stones, 150 orbs and tornado shots and 50 falling
//    spikes, all from the spawn pool. Reports microseconds and heap allocations per frame while
//    they fly (goals with 300: at most 300 us more than with none, and 0 allocations), and apart
//    from those the allocations of the frames that launch them (`allocs_launch`).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "RunningFrames.h"
#include "bosses/ChasingStone.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "bosses/Register.h"
#include "bosses/SpreadBullet.h"
#include "bosses/TornadoBullet.h"
#include "combat/SimpleProjectile.h"
#include "common/SpawnSystemHelper.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Random.h"
#include "host/data/Resources.h"
#include "player/Player.h"

using namespace host;

namespace {

constexpr int kStones = 100, kTornadoes = 30, kSpreads = 15, kOrbsPerSpread = 6, kRows = 10, kSpikesPerRow = 5;

GameObject* bossTemplate(const char* name) { return Resources::loadTemplate(std::string("prefabs/bosses/") + name); }

// Templates that live long and fly slowly, so that every shot stays in flight over the timed frames
// instead of meeting the ground or ending by itself.
void makeShotsLast() {
  for (const char* name : {"Orb", "TornadoShot"})
    if (auto* p = bossTemplate(name)->getComponent<SimpleProjectile>()) p->timeToLive = 60;
  if (auto* s = bossTemplate("FallingSpike")->getComponent<FallingProjectileBulletBullet>()) s->lifeTime = 60;
}

void pool(const char* name, int copies) { SpawnSystemHelper::PreloadObject(bossTemplate(name), copies); }

GameObject* take(const char* name, Vec2 at) {
  GameObject* o = SpawnSystemHelper::GetNextObject(bossTemplate(name), false);
  o->transform().setPosition({at.x, at.y, 0});
  return o;
}

// Launches the 300 shots, far ahead of the running hero (x 43-93 of the map), high up, clear of
// the map's high walls (x 80 on).
void launchAll() {
  for (int i = 0; i < kStones; ++i) {
    GameObject* o = take("Stone", {68.0f + static_cast<float>(i % 25), 9.0f + static_cast<float>(i / 25)});
    o->getComponent<ChasingStone>()->Init(0, 0, true);
    o->setActive(true);
  }
  for (int i = 0; i < kTornadoes; ++i) {
    GameObject* o = take("Tornado", {50.0f + static_cast<float>(i), 11.5f});
    o->getComponent<TornadoBullet>()->Init(true, 10, 0.3f);
    o->setActive(true);
  }
  for (int i = 0; i < kSpreads; ++i) {
    GameObject* o = take("Spread", {48.0f + 1.8f * static_cast<float>(i), 10.5f});
    auto* spread = o->getComponent<SpreadBullet>();
    spread->numberBullet = kOrbsPerSpread;
    spread->bulletSpeed = 0.2f;
    o->setActive(true);
  }
  for (int i = 0; i < kRows; ++i) {
    GameObject* o = take("FallingRow", {44.0f + 3.5f * static_cast<float>(i), 13.5f});
    o->getComponent<FallingProjectileBullet>()->Init(kSpikesPerRow, 0, 0.2f, 0.6f);
    o->setActive(true);
  }
}

void BM_BossShotsOnLevel(benchmark::State& state) {
  const bool shots = state.range(0) > 0;
  bench::setUpGame();
  Launch::get().mapFile = "levels/test/movement.tmj";
  Random::seed(3);
  {
    bench::HeadlessLevel level;
    Engine& e = Engine::instance();
    level.input.keyDown("Right");
    bench::startUnhurtable();
    makeShotsLast();
    pool("Stone", kStones);
    pool("StonePuff", 4);
    pool("Tornado", kTornadoes);
    pool("TornadoShot", 2 * kTornadoes);
    pool("Spread", kSpreads);
    pool("Orb", kSpreads * kOrbsPerSpread);
    pool("FallingRow", kRows);
    pool("FallingSpike", kRows * kSpikesPerRow);
    pool("SpikeBlast", 4);
    const long beforeLaunch = bench::allocations.load();
    if (shots) launchAll();
    // The launch frame and the next: the emitters fire, the rows hang their spikes.
    for (int i = 0; i < 2; ++i) e.frame(1.0f / 60);
    const long launchAllocations = bench::allocations.load() - beforeLaunch;
    for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);  // everything under way
    state.counters["allocs_per_frame"] = bench::timeRunningFrames(state, level.input);
    state.counters["shots"] = liveBossShots();
    state.counters["allocs_launch"] = static_cast<double>(launchAllocations);
  }
  Launch::get().mapFile.clear();
}
BENCHMARK(BM_BossShotsOnLevel)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
