// What a frame costs as the level grows: level 1 laid end to end 1, 10 and 100 times (one hero,
// one flag; every other object copied), the hero running right from the start and put back now and
// then, as in the other level benchmarks. "Headless" runs every engine module but the renderer;
// "Drawn" draws each frame through the window's software renderer and presents it (under Xvfb when
// DISPLAY is set, else SDL's offscreen video driver). Reports the time and heap allocations per
// frame and the resident memory the level added once loaded, per level unit of length.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "GameBenchSetup.h"
#include "RunningFrames.h"
#include "host/core/Launch.h"
#include "host/render/PictureCache.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWindow.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

const fs::path kLevel1 = fs::path(RIDGELINE_SOURCE_ASSETS) / "levels/world1/level1.tmj";

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Level 1 repeated `copies` times to the right, written beside the build; returns its path.
fs::path longLevel(int copies) {
  std::ifstream in(kLevel1);
  nlohmann::json map = nlohmann::json::parse(in);
  const int w = map["width"], h = map["height"];
  const double tilePx = map["tilewidth"];
  for (auto& ts : map["tilesets"])
    if (ts.contains("source")) ts["source"] = (kLevel1.parent_path() / ts["source"].get<std::string>()).lexically_normal().string();
  int nextId = map["nextobjectid"];
  for (auto& layer : map["layers"]) {
    if (layer["type"] == "tilelayer") {
      const auto cells = layer["data"];
      nlohmann::json data = nlohmann::json::array();
      for (int y = 0; y < h; ++y)
        for (int c = 0; c < copies; ++c)
          for (int x = 0; x < w; ++x) data.push_back(cells[static_cast<std::size_t>(y * w + x)]);
      layer["data"] = data;
      layer["width"] = w * copies;
    } else if (layer["type"] == "objectgroup") {
      nlohmann::json objects = nlohmann::json::array();
      for (int c = 0; c < copies; ++c)
        for (auto o : layer["objects"]) {
          const std::string type = o.value("type", "");
          if (c > 0 && (type == "Player" || type == "level/FinishFlag")) continue;
          o["x"] = o["x"].get<double>() + c * w * tilePx;
          if (c > 0) o["id"] = nextId++;
          objects.push_back(o);
        }
      layer["objects"] = objects;
    }
  }
  map["width"] = w * copies;
  map["nextobjectid"] = nextId;
  for (auto& p : map["properties"])
    if (p["name"] == "cameraMaxX") p["value"] = p["value"].get<double>() * copies;
  const fs::path out = fs::path(RIDGELINE_BUILD_ASSETS).parent_path() / ("level1_x" + std::to_string(copies) + ".tmj");
  std::ofstream(out) << map.dump();
  return out;
}

void BM_LongLevelFrame(benchmark::State& state, bool drawn) {
  const int copies = static_cast<int>(state.range(0));
  const fs::path map = longLevel(copies);
  if (drawn) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  bench::setUpGame();
  Launch::get().level = -1;
  Launch::get().mapFile = map.string();
  {
    PictureCache pictures(RIDGELINE_SOURCE_ASSETS);
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    if (drawn) {
      window = std::make_unique<SdlWindow>();
      renderer = std::make_unique<SdlRenderer>(*window, pictures, /*vsync=*/false);
    }
    const long before = residentKiB();
    Input input;
    Keyboard::install(&input);
    PhysicsModule physics;
    RenderModule render(renderer.get());
    AudioModule audio(std::make_unique<HeadlessAudio>());
    UiModule ui;
    SceneManager::loadSceneNow("Playing");
    Engine& e = Engine::instance();
    input.keyDown("Right");
    auto present = [&] {
      if (renderer) renderer->present();
    };
    for (int i = 0; i < 180; ++i) {
      e.frame(1.0f / 60);
      present();
    }
    state.counters["level_KiB_per_unit"] =
        static_cast<double>(residentKiB() - before) / (static_cast<double>(copies) * 200.0);
    const long allocsBefore = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
      input.beginFrame();
      e.frame(1.0f / 60);
      present();
      if (++frames % bench::kFramesBeforeRestart == 0) {
        state.PauseTiming();
        if (GameObject* p = e.findWithTag("Player")) p->transform().setPosition({3.5f, 3.2f, 0});
        state.ResumeTiming();
      }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - allocsBefore) / static_cast<double>(frames);
    Engine::reset();
    Keyboard::install(nullptr);
  }
  Launch::get().mapFile.clear();
  fs::remove(map);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LongLevelFrame, Headless, false)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_LongLevelFrame, Drawn, true)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

BENCHMARK_MAIN();
