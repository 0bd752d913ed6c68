#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/InputScript.h"
#include "host/core/Engine.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"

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

// Replays an input script: each event applies in the first frame whose unscaled clock reached it.
class ScriptPlayer final : public host::EngineModule {
 public:
  explicit ScriptPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
  void frameStart() override {
    while (next_ < events_.size() && events_[next_].time <= host::Time::unscaledTime() + 1e-9) {
      const InputEvent& e = events_[next_++];
      (void)e;  // delivered to the input service by the platform layer
    }
  }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

}  // namespace

int runProgram(const Options& options) {
  using namespace host;
  Launch& launch = Launch::get();
  launch.level = options.level;
  launch.mapFile = options.mapFile;
  launch.headless = options.headless;
  launch.mute = options.mute;

  Resources::setRoots({assetsRoot(), RIDGELINE_BUILD_ASSETS});
  std::string projectFile = Resources::findFile("project.json");
  if (projectFile.empty() || !Project::get().load(projectFile)) {
    Log::error("cannot start without assets/project.json (set RIDGELINE_ASSETS to the assets folder)");
    return 1;
  }
  Resources::loadAliases();
  registerGameComponents();
  SceneManager::install();
  Random::seed(options.seed);

  if (!options.traceFile.empty() && !Trace::open(options.traceFile)) {
    Log::error("cannot write the trace file " + options.traceFile);
    return 1;
  }
  std::unique_ptr<ScriptPlayer> script;
  if (!options.inputScript.empty()) {
    std::string text;
    if (!readText(options.inputScript, text)) {
      Log::error("cannot read the input script " + options.inputScript);
      return 1;
    }
    std::vector<std::string> errors;
    auto events = parseInputScript(text, options.inputScript, errors);
    for (const auto& e : errors) Log::error(e);
    script = std::make_unique<ScriptPlayer>(std::move(events));
    Engine::instance().addModule(script.get());
  }

  const auto& scenes = Project::get().scenes();
  std::string first = (options.level > 0 || !options.mapFile.empty()) ? "Playing" : (scenes.empty() ? "" : scenes[0]);
  if (first.empty() || !SceneManager::loadSceneNow(first)) Log::error("no start scene could be loaded");

  auto wallStart = std::chrono::steady_clock::now();
  const float dt = 1.0f / static_cast<float>(options.fps);
  long frame = 0;
  Engine& engine = Engine::instance();
  while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
    engine.frame(dt);
    ++frame;
    Trace::writeRow();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  Trace::close();
  Engine::reset();
  std::printf("frames=%ld wall=%.3fs\n", frame, wall);
  return 0;
}

}  // namespace app
