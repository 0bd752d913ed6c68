// The interface module on a busy HUD: 20 buttons with captions, 60 pictures (some filled), 60
// labels and 20 bars in nested opacity groups - about 200 widgets - while four touches slide
// across the buttons. Reports the module's time per frame (pointer events, layout and drawing
// into the overlay), C++ heap allocations per frame once warm, and the module's time as a share of
// painting the same overlay with the software renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/ui/UiComponents.h"

using namespace host;

namespace {

GameObject* widget(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject* o = Engine::instance().createObject(name, parent);
  auto* r = o->addComponent<RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  r->anchoredPosition = at;
  r->sizeDelta = size;
  return o;
}

void buildHud() {
  GameObject* canvas = Engine::instance().createObject("Hud");
  canvas->addComponent<Canvas>();
  for (int panel = 0; panel < 4; ++panel) {
    GameObject* p = widget(canvas, "Panel" + std::to_string(panel), {panel * 320.0f, 0}, {320, 720});
    p->addComponent<CanvasGroup>()->alpha = 0.9f;
    for (int i = 0; i < 5; ++i) {
      GameObject* b = widget(p, "Button", {20, 20 + i * 130.0f}, {280, 110});
      b->addComponent<UiImage>()->sprite = "wide.svg";
      b->addComponent<Button>()->addListener([] {});
      GameObject* caption = widget(b, "Caption", {0, 0}, {280, 110});
      caption->addComponent<UiText>()->text = "Button " + std::to_string(i);
    }
    for (int i = 0; i < 15; ++i) {
      GameObject* icon = widget(p, "Icon", {10 + (i % 5) * 60.0f, 660 - (i / 5) * 60.0f}, {50, 50});
      auto* img = icon->addComponent<UiImage>();
      img->sprite = "square.svg";
      img->fillMethod = i % 3 == 0 ? UiImage::FillMethod::Radial : UiImage::FillMethod::None;
      img->fillAmount = 0.6f;
      img->raycastTarget = i % 2 == 0;
      GameObject* label = widget(icon, "Count", {0, 0}, {50, 50});
      auto* t = label->addComponent<UiText>();
      t->text = std::to_string(i * 7);
      t->alignment = UiText::Alignment::LowerRight;
    }
    for (int i = 0; i < 5; ++i) {
      GameObject* bar = widget(p, "Bar", {20, 300 + i * 12.0f}, {280, 8});
      auto* img = bar->addComponent<UiImage>();
      img->fillMethod = UiImage::FillMethod::Horizontal;
      img->fillAmount = 0.2f * static_cast<float>(i);
    }
  }
}

struct Hud {
  Input input;
  PictureCache pictures{UI_BENCH_DATA};
  HeadlessRenderer renderer{pictures, 1280, 720};
  std::unique_ptr<RenderModule> render;
  std::unique_ptr<UiModule> ui;
  DrawList list{2048};
  Camera2D camera;
  DrawList world{16};
  ScreenEffects effects;
  long frame = 0;

  Hud() {
    Log::setEcho(false);
    Engine::reset();
    Keyboard::install(&input);
    input.setScreen({1280, 720});
    render = std::make_unique<RenderModule>(&renderer);
    ui = std::make_unique<UiModule>();
    buildHud();
    for (int i = 1; i <= 4; ++i) input.pointerDown(i, {i * 300.0f - 140, 600});
    for (int i = 0; i < 120; ++i) uiFrame();  // grow every buffer, rasterise every picture
  }
  ~Hud() {
    ui.reset();
    Engine::reset();
    render.reset();
    Keyboard::install(nullptr);
  }
  // Four fingers sliding up and down over the button columns.
  void uiFrame() {
    input.beginFrame();
    float y = 360 + 340 * static_cast<float>((frame++ % 60) - 30) / 30.0f;
    for (int i = 1; i <= 4; ++i) input.pointerMove(i, {i * 300.0f - 140, y});
    ui->frameStart();
    list.clear();
    ui->layout(&list);
  }
  void paint() { renderer.render(camera, world, &list, effects); }
};

void BM_UiFrame200Widgets(benchmark::State& state) {
  Hud hud;
  long before = bench::allocations.load(), frames = 0;
  for (auto _ : state) {
    hud.uiFrame();
    ++frames;
  }
  long allocs = bench::allocations.load() - before;
  state.counters["draws"] = static_cast<double>(hud.list.size());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_UiFrame200Widgets)->Unit(benchmark::kMicrosecond);

// The module against painting what it drew, frame for frame.
void BM_UiOverPaintRatio(benchmark::State& state) {
  Hud hud;
  using clock = std::chrono::steady_clock;
  double uiNs = 0, paintNs = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    hud.uiFrame();
    auto t1 = clock::now();
    hud.paint();
    auto t2 = clock::now();
    uiNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    paintNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  state.counters["ui_over_paint"] = paintNs > 0 ? uiNs / paintNs : 0;
}
BENCHMARK(BM_UiOverPaintRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
