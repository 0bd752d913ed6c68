/*
 * Sets up the process-wide engine, resources, project and log for one test, and clears the engine,
 * resources and log afterwards. Stepping and prefab building act on that shared engine, while the
 * log queries read the lines captured since construction. Two worlds alive at once would therefore
 * disturb each other.
 */
#include "support/TestWorld.h"

#include <cstdlib>

#include "host/core/Project.h"
#include "host/core/Scheduler.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"

namespace test {

std::string TestWorld::assetsDir() {
  const char* env = std::getenv("RIDGELINE_ASSETS");
  return env ? env : RIDGELINE_SOURCE_ASSETS;
}

TestWorld::TestWorld() {
  host::Engine::reset();
  host::Resources::clear();
  host::Resources::setRoots({assetsDir(), RIDGELINE_BUILD_ASSETS});
  host::Project::get().resetToDefaults();
  host::Log::setEcho(false);
  host::Log::clearCaptured();
  host::Log::startCapture();
  host::SceneManager::install();
}

TestWorld::~TestWorld() {
  // Comes before the modules are freed, since they must outlive the world's objects.
  host::Engine::reset();
  modules_.clear();
  host::Engine::reset();
  host::Resources::clear();
  host::Log::stopCapture();
  host::Log::clearCaptured();
  host::Log::setEcho(true);
}

void TestWorld::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine().frame(dt);
}

void TestWorld::stepSeconds(float seconds, float dt) {
  // Rounds to the nearest frame: 0.5 s at 1/60 gives about 30.5, cut to 30.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  step(frames, dt);
}

host::GameObject* TestWorld::fromJson(std::string_view json, const std::string& file) {
  host::GameObject* o = host::PrefabLoader::buildFromText(json, engine().activeScene(), file);
  // A null build result skips this and goes back to the caller.
  if (o) engine().bringToLife(o);
  return o;
}

int TestWorld::errorCount() const {
  int n = 0;
  for (const auto& l : host::Log::captured())
    if (l.level == host::LogLevel::Error) ++n;
  return n;
}

std::string TestWorld::logText() const {
  std::string out;
  for (const auto& l : host::Log::captured()) out += l.text + "\n";
  return out;
}

}  // namespace test
