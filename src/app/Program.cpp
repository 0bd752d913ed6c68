#include "app/Program.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/InputScript.h"
#include "host/ads/AdMediation.h"
#include "host/ads/AdSettings.h"
#include "host/ads/HouseAdService.h"
#include "host/analytics/Analytics.h"
#include "host/analytics/JsonlAnalyticsSink.h"
#include "host/components/Audio.h"
#include "host/components/HouseAdOverlay.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/device/Device.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/headless/HeadlessWindow.h"
#include "host/input/Input.h"
#include "host/ui/UiModule.h"
#include "host/prefs/DataDir.h"
#include "host/prefs/PrefStore.h"
#include "host/prefs/SqlitePrefStore.h"
#include "host/render/PictureCache.h"
#include "host/sdl/SdlAudio.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWindow.h"

namespace app {
namespace {

std::string assetsRoot() {
  if (const char* env = std::getenv("RIDGELINE_ASSETS")) return env;
  return RIDGELINE_SOURCE_ASSETS;
}

bool readText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Feeds the frame's input: clears last frame's edges, pumps the window's events, applies the
// input script's events that are due, records what the player pressed.
class FrameInput final : public host::EngineModule {
 public:
  FrameInput(host::Input& input, host::Window& window) : input_(input), window_(window) {}

  void setScript(std::vector<InputEvent> events) { script_ = std::move(events); }
  bool record(const std::string& path) { return recording_ = recorder_.open(path); }

  void frameStart() override {
    input_.beginFrame();
    if (!window_.pumpEvents(input_)) host::Engine::instance().requestQuit();
    while (next_ < script_.size() && script_[next_].time <= host::Time::unscaledTime() + 1e-9) {
      const InputEvent& e = script_[next_++];
      if (e.down)
        input_.keyDown(e.key);
      else
        input_.keyUp(e.key);
    }
    if (recording_) recordEdges();
  }

 private:
  void recordEdges() {
    // Key ids are dense from 0; every name the window ever reported has one.
    for (host::KeyId id = 0;; ++id) {
      const std::string& name = input_.keyName(id);
      if (name.empty()) break;
      if (input_.pressed(id)) recorder_.write(host::Time::unscaledTime(), true, name);
      if (input_.released(id)) recorder_.write(host::Time::unscaledTime(), false, name);
    }
  }

  host::Input& input_;
  host::Window& window_;
  std::vector<InputEvent> script_;
  size_t next_ = 0;
  InputRecorder recorder_;
  bool recording_ = false;
};

}  // namespace

int runProgram(const Options& options) {
  using namespace host;
  Launch& launch = Launch::get();
  launch.level = options.level;
  launch.mapFile = options.mapFile;
  launch.headless = options.headless;
  launch.mute = options.mute;

  // ---- Data: assets, project settings, component classes, resources. (A fresh start each run,
  // so the program can also be run more than once in one process, as the tests do.)
  Engine::reset();
  Resources::clear();
  Trace::clearColumns();
  Project::get().resetToDefaults();
  Resources::setRoots({assetsRoot(), RIDGELINE_BUILD_ASSETS});
  std::string projectFile = Resources::findFile("project.json");
  if (projectFile.empty() || !Project::get().load(projectFile)) {
    Log::error("cannot start without assets/project.json (set RIDGELINE_ASSETS to the assets folder)");
    return 1;
  }
  Resources::loadAliases();
  LevelMapBuilder::install();
  registerGameComponents();
  registerTraceColumns();
  SceneManager::install();
  Random::seed(options.seed);

  // ---- Platform services: saved progress, device facts, analytics, ads.
  std::filesystem::path dataDir = dataDirectory(options.dataDir);
  launch.dataDir = dataDir.string();
  Prefs::install(openPrefStore(dataDir));
  Device::install(std::make_unique<Device>(dataDir));
  Analytics::install(openAnalyticsSink(dataDir));
  AdSettings adSettings = AdSettings::load(Resources::findFile("ads.json"), dataDir / "ads.json");
  HouseAdOptions adOptions;
  adOptions.seed = options.seed;
  adOptions.headless = options.headless;
  HouseAdService& houseAds = Ads::install(std::make_unique<HouseAdService>(adSettings, adOptions));

  // ---- Window (or none), renderer, input, sound.
  // The picture cache outlives the renderer that draws with it.
  PictureCache pictures(assetsRoot());
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) {
    try {
      auto sdl = std::make_unique<SdlWindow>();
      renderer = std::make_unique<SdlRenderer>(*sdl, pictures);
      window = std::move(sdl);
    } catch (const std::exception& e) {
      Log::error(std::string("no window could be opened (") + e.what() + "); try --headless");
      return 1;
    }
  } else {
    window = std::make_unique<HeadlessWindow>();
    if (!options.screenshotFile.empty()) renderer = std::make_unique<HeadlessRenderer>(pictures);
  }
  Device::instance().setScreenSize({static_cast<int>(window->pixelSize().x), static_cast<int>(window->pixelSize().y)});
  Input input;
  Keyboard::install(&input);
  PhysicsModule physics;
  RenderModule render(options.headless ? nullptr : renderer.get());
  AudioModule audio(openAudio(options.headless || options.mute));
  FrameInput frameInput(input, *window);
  Engine& engine = Engine::instance();
  engine.addModule(&frameInput);
  UiModule ui;  // after the input feeder, so touches reach widgets in the frame they happen
  HouseAdOverlay adOverlay(houseAds);

  if (!options.traceFile.empty() && !Trace::open(options.traceFile)) {
    Log::error("cannot write the trace file " + options.traceFile);
    return 1;
  }
  if (!options.inputScript.empty()) {
    std::string text;
    if (!readText(options.inputScript, text)) {
      Log::error("cannot read the input script " + options.inputScript);
      return 1;
    }
    std::vector<std::string> errors;
    frameInput.setScript(parseInputScript(text, options.inputScript, errors));
    for (const auto& e : errors) Log::error(e);
  }
  if (!options.recordFile.empty() && !frameInput.record(options.recordFile))
    Log::error("cannot write the input record " + options.recordFile);

  // ---- The first scene.
  const auto& scenes = Project::get().scenes();
  std::string first = !options.scene.empty()                              ? options.scene
                      : (options.level > 0 || !options.mapFile.empty()) ? "Playing"
                      : (scenes.empty() ? "" : scenes[0]);
  if (first.empty() || !SceneManager::loadSceneNow(first)) Log::error("no start scene could be loaded");

  // ---- The frame loop.
  auto wallStart = std::chrono::steady_clock::now();
  auto last = wallStart;
  const float headlessDt = 1.0f / static_cast<float>(options.fps);
  long frame = 0;
  while (!engine.quitRequested() && !Device::instance().quitRequested() &&
         (options.frames < 0 || frame < options.frames)) {
    float dt = headlessDt;
    if (!options.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    const bool shoot = !options.screenshotFile.empty() && frame + 1 == options.screenshotFrame;
    if (options.headless) render.setRenderer(shoot ? renderer.get() : nullptr);
    engine.frame(dt);
    ++frame;
    if (AdMediation* ads = Ads::mediation()) ads->update(Time::unscaledDeltaTime());
    if (shoot && renderer) {
      if (renderer->saveScreenshot(options.screenshotFile))
        Log::info("screenshot of frame " + std::to_string(frame) + " saved to " + options.screenshotFile);
    }
    if (!options.headless) {
      renderer->present();
      // Without vertical sync, keep to the target frame rate instead of spinning.
      auto target = std::chrono::duration<double>(1.0 / std::max(1, Time::targetFrameRate()));
      auto spent = std::chrono::steady_clock::now() - last;
      if (spent < target) std::this_thread::sleep_for(target - spent);
    }
    Trace::writeRow();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  Trace::close();
  engine.removeModule(&frameInput);
  Engine::reset();
  Keyboard::install(nullptr);
  std::printf("frames=%ld wall=%.3fs\n", frame, wall);
  return 0;
}

}  // namespace app
