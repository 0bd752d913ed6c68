// The main menu scene headless: the world choice (three pages of ten level buttons, the worlds,
// the pager), the Options panel and the shop (consumables, packs, the video entry, five upgrade
// cards, three character cards, the coin total, all refreshing every frame), each idle and with
// the keyboard focus stepping left and right every frame; the shop also with the coin total
// changing every frame. Reports microseconds per frame of the whole scene and heap allocations per frame
// once warm (labels are set only when their text changes, the focus keeps its lists).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "flow/GlobalValue.h"
#include "GameBenchSetup.h"
#include "host/core/Engine.h"
#include "ui/MainMenuHomeScene.h"

using namespace host;

namespace {

enum class Screen { WorldChoice, Options, Shop };

void run(benchmark::State& state, Screen screen, bool moving, bool coinsChanging = false) {
  bench::setUpGame();
  {
    Input input;
    PhysicsModule physics;
    RenderModule render{nullptr};
    AudioModule audio{std::make_unique<HeadlessAudio>()};
    Keyboard::install(&input);
    UiModule ui;
    SceneManager::loadSceneNow("MainMenu");
    Engine& e = Engine::instance();
    for (int i = 0; i < 300; ++i) e.frame(1.0f / 60);  // past the jingle: the start menu is up
    if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get()) {
      if (screen == Screen::WorldChoice)
        home->OpenWorldChoose();
      else if (screen == Screen::Options)
        home->OpenSettings(true);
      else
        home->OpenShop(true);
    }
    const KeyId keys[] = {input.keyId("Right"), input.keyId("Left")};
    long frame = 0;
    auto step = [&] {
      input.beginFrame();
      if (moving) {
        const KeyId k = keys[(frame / 2) % 2];
        if (frame % 2 == 0)
          input.keyDown(k);
        else
          input.keyUp(k);
      }
      if (coinsChanging) GlobalValue::SavedCoins(1000 + static_cast<int>(frame % 2));
      ++frame;
      e.frame(1.0f / 60);
    };
    for (int i = 0; i < 240; ++i) step();  // grow every buffer, visit every button once
    const long before = bench::allocations.load();
    bench::traceAllocationsFromHere();
    long frames = 0;
    for (auto _ : state) {
      step();
      ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::allocations.load() - before) / frames : 0;
    Engine::reset();
    Keyboard::install(nullptr);
  }
}

void BM_WorldChoiceIdle(benchmark::State& s) { run(s, Screen::WorldChoice, false); }
void BM_WorldChoiceFocusMoving(benchmark::State& s) { run(s, Screen::WorldChoice, true); }
void BM_OptionsIdle(benchmark::State& s) { run(s, Screen::Options, false); }
void BM_OptionsFocusMoving(benchmark::State& s) { run(s, Screen::Options, true); }
void BM_ShopIdle(benchmark::State& s) { run(s, Screen::Shop, false); }
void BM_ShopFocusMoving(benchmark::State& s) { run(s, Screen::Shop, true); }
void BM_ShopCoinsChanging(benchmark::State& s) { run(s, Screen::Shop, false, true); }
BENCHMARK(BM_WorldChoiceIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldChoiceFocusMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsFocusMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopFocusMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopCoinsChanging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
