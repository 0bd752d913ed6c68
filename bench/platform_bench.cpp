// Costs of the platform services where the game touches them during a level: the HUD reads
// stored counters every frame, pick-ups write them, and the ad service steps every frame.
// "frame_pct" is the share of one 60 fps frame (16.7 ms) that one operation takes on this machine;
// "allocs" counts heap allocations per operation (ours through operator new, SQLite's through its
// allocator hooks), which must be 0 for per-frame work.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "host/ads/HouseAdService.h"
#include "host/analytics/JsonlAnalyticsSink.h"
#include "host/core/Log.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/SqlitePrefStore.h"

namespace {
std::atomic<long> gAllocations{0};

// SQLite's allocator, counted.
sqlite3_mem_methods gSqliteDefault;
void* countedMalloc(int n) {
  ++gAllocations;
  return gSqliteDefault.xMalloc(n);
}
void* countedRealloc(void* p, int n) {
  ++gAllocations;
  return gSqliteDefault.xRealloc(p, n);
}
}  // namespace

// Counting replacements of the global allocator. GCC cannot see that new and delete below pair
// malloc with free and warns at every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char pattern[] = "/tmp/ridgeline-bench-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

// Measures the loop itself (wall time) so the frame share prints as a plain number.
class Measure {
 public:
  explicit Measure(benchmark::State& state)
      : state_(state), allocationsBefore_(gAllocations), start_(std::chrono::steady_clock::now()) {}
  ~Measure() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    state_.counters["allocs"] = static_cast<double>(gAllocations - allocationsBefore_) / iterations;
    state_.counters["frame_pct"] = 100.0 * (seconds / iterations) / kFrameSeconds;
  }

 private:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  benchmark::State& state_;
  long allocationsBefore_;
  std::chrono::steady_clock::time_point start_;
};

template <class Store>
std::unique_ptr<host::PrefStore> makeStore(const std::filesystem::path& dir) {
  if constexpr (std::is_same_v<Store, host::SqlitePrefStore>)
    return std::make_unique<host::SqlitePrefStore>(dir / "prefs.sqlite");
  else
    return std::make_unique<host::MemoryPrefStore>();
}

template <class Store>
void BM_PrefReadInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = makeStore<Store>(dir.path);
  for (int i = 0; i < 200; ++i) store->setInt("key" + std::to_string(i), i);
  store->setInt("Coins", 1234);
  {
    Measure measure(state);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Coins", 99999));
  }
}
BENCHMARK_TEMPLATE(BM_PrefReadInt, host::SqlitePrefStore);
BENCHMARK_TEMPLATE(BM_PrefReadInt, host::MemoryPrefStore);

template <class Store>
void BM_PrefWriteInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = makeStore<Store>(dir.path);
  int value = 0;
  {
    Measure measure(state);
    for (auto _ : state) store->setInt("Coins", ++value);
  }
}
BENCHMARK_TEMPLATE(BM_PrefWriteInt, host::SqlitePrefStore);
BENCHMARK_TEMPLATE(BM_PrefWriteInt, host::MemoryPrefStore);

// A frame of the ad service with a banner up and nothing happening: the common case.
void BM_HouseAdsIdleFrame(benchmark::State& state) {
  host::AdSettings settings;
  settings.sdkKey = "bench";
  settings.bannerAdUnitId = "banner";
  host::HouseAdService ads(settings);
  ads.setSdkKey("bench");
  ads.initialize({});
  ads.update(0);
  ads.createBanner("banner", host::BannerPosition::BottomCenter);
  ads.showBanner("banner");
  ads.update(1);
  {
    Measure measure(state);
    for (auto _ : state) ads.update(1.0f / 60);
  }
}
BENCHMARK(BM_HouseAdsIdleFrame);

void BM_AnalyticsEventToFile(benchmark::State& state) {
  ScratchDir dir;
  host::JsonlAnalyticsSink sink(dir.path / "analytics.jsonl");
  const host::AnalyticsEvent event{"GameOver",
                                   {{"level", 3}, {"reason", "health_0"}, {"version", "0.1.0"},
                                    {"region", "United States"}, {"local_time", "09:05"}}};
  {
    Measure measure(state);
    for (auto _ : state) sink.write(event);
  }
}
BENCHMARK(BM_AnalyticsEventToFile);

}  // namespace

int main(int argc, char** argv) {
  sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSqliteDefault);
  sqlite3_mem_methods counted = gSqliteDefault;
  counted.xMalloc = countedMalloc;
  counted.xRealloc = countedRealloc;
  sqlite3_config(SQLITE_CONFIG_MALLOC, &counted);
  host::Log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
