// The engine core: copying a prefab-sized tree, and the cost of the frame loop per object.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"

using namespace host;

namespace {
// A component whose Update is a single increment, so nearly all the time of a frame is the
// engine's own. Its link gives every copied object a reference to another object as well as a
// plain value.
struct Ticker : Component {
  int ticks = 0;
  float speed = 1;
  Ref<GameObject> link;
  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("link", link);
  }
  void Update() override { ++ticks; }
};

// Builds a tree of `objects` objects, root included, and returns the root; the scene creates the
// objects, and the pointers here only refer to them.
GameObject* makeTree(Scene& scene, int objects) {
  GameObject* root = scene.createObject("root");
  root->addComponent<Ticker>();
  std::vector<GameObject*> all{root};
  for (int i = 1; i < objects; ++i) {
    GameObject* o = scene.createObject("part" + std::to_string(i));
    // Each object gets up to three children: 1, 2 and 3 go under the root, 4, 5 and 6 under object
    // 1. With 50 objects the deepest lie four levels below the root (49, 16, 5, 1, 0).
    o->setParent(all[(i - 1) / 3], false);
    o->transform().setLocalPosition({static_cast<float>(i), 0, 0});
    auto* t = o->addComponent<Ticker>();
    // i / 2 is always below i, so the target exists already. Object 49 links to 24 while its
    // parent is 16, so links also run across the branches.
    t->link = all[i / 2];
    all.push_back(o);
  }
  return root;
}

void BM_CopyPrefab50(benchmark::State& state) {
  Log::setEcho(false);
  Engine::reset();
  GameObject* templ = makeTree(Engine::instance().templates(), 50);
  std::vector<GameObject*> copies;
  for (auto _ : state) {
    GameObject* c = Engine::instance().instantiate(*templ);
    benchmark::DoNotOptimize(c);
    // Only the copying is timed. The copy is destroyed, and a frame of zero length run, with the
    // clock stopped, so that copies do not pile up from one iteration to the next.
    state.PauseTiming();
    Engine::instance().destroy(c);
    Engine::instance().frame(0);
    state.ResumeTiming();
  }
  // Must match the size given to makeTree above.
  state.counters["objects"] = 50;
  Engine::reset();
}
BENCHMARK(BM_CopyPrefab50)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Objects(benchmark::State& state) {
  Log::setEcho(false);
  Engine::reset();
  Engine& e = Engine::instance();
  for (int i = 0; i < 1000; ++i) e.createObject("o" + std::to_string(i))->addComponent<Ticker>();
  for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);  // settle: starts, list growth
  long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    e.frame(1.0f / 60);
    ++frames;
  }
  long allocs = bench::allocations.load() - before;
  // A rate, inverted: seconds per object, printed with a unit prefix. For example, 600 frames of
  // 1000 objects in 6 ms are 600,000 updates, or 10 ns each.
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
  Engine::reset();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

// The baseline: a plain loop of virtual calls over the same components, without the engine.
void BM_PlainVirtualLoop1000(benchmark::State& state) {
  Log::setEcho(false);
  Engine::reset();
  Engine& e = Engine::instance();
  // Plain pointers to components that belong to the engine's objects; they must not be used after
  // the reset at the end.
  std::vector<Component*> items;
  for (int i = 0; i < 1000; ++i) items.push_back(e.createObject("o" + std::to_string(i))->addComponent<Ticker>());
  long frames = 0;
  for (auto _ : state) {
    for (Component* c : items) c->Update();
    // Forces the counts to be written to memory in each round, so the compiler cannot merge
    // rounds.
    benchmark::ClobberMemory();
    ++frames;
  }
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::reset();
}
BENCHMARK(BM_PlainVirtualLoop1000)->Unit(benchmark::kMicrosecond);

// Both loops in one run, to print the engine's cost per object as a multiple of the plain loop's.
void BM_FrameOverPlainRatio(benchmark::State& state) {
  Log::setEcho(false);
  Engine::reset();
  Engine& e = Engine::instance();
  std::vector<Component*> items;
  for (int i = 0; i < 1000; ++i) items.push_back(e.createObject("o" + std::to_string(i))->addComponent<Ticker>());
  for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
  using clock = std::chrono::steady_clock;
  double engineNs = 0, plainNs = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    // A hundred rounds per side make the clock reads negligible, and timing both sides in each
    // iteration lets changes in processor speed affect them alike.
    for (int i = 0; i < 100; ++i) e.frame(1.0f / 60);
    auto t1 = clock::now();
    for (int i = 0; i < 100; ++i) {
      for (Component* c : items) c->Update();
      benchmark::ClobberMemory();
    }
    auto t2 = clock::now();
    engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  // A ratio of the summed times, not a mean of ratios: 300 us against 100 us gives 3.
  state.counters["ratio"] = plainNs > 0 ? engineNs / plainNs : 0;
  Engine::reset();
}
BENCHMARK(BM_FrameOverPlainRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
