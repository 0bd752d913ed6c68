#include "host/data/SceneManager.h"

#include <fstream>
#include <sstream>

#include "host/core/Engine.h"
#include "host/core/FileRead.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"

namespace host {
namespace {

struct SwitchState {
  std::string preparedName;  // text read ahead by a background load
  std::string preparedText;
  bool prepared = false;
  SceneManager::SceneHook afterBuild = nullptr;
};
SwitchState& switchState() {
  static SwitchState s;
  return s;
}

bool readSceneText(const std::string& name, std::string& text, std::string& file) {
  file = Resources::findFile("scenes/" + name + ".json");
  if (file.empty()) {
    Log::error("scene '" + name + "': missing file scenes/" + name + ".json");
    return false;
  }
  std::string problem;
  if (!readWholeFile(file, file_cap::kData, text, problem)) {
    Log::error("scene '" + name + "': " + file + " cannot be read: " + problem);
    return false;
  }
  return true;
}

bool buildScene(Scene& into, const std::string& name) {
  SwitchState& s = switchState();
  std::string text, file;
  if (s.prepared && s.preparedName == name) {
    text = std::move(s.preparedText);
    file = "scenes/" + name + ".json";
    s.prepared = false;
  } else if (!readSceneText(name, text, file)) {
    return false;
  }
  bool ok = PrefabLoader::buildScene(text, into, file);
  Log::info("scene " + name);
  if (s.afterBuild) s.afterBuild(name);
  return ok;
}

// Sets index on both paths, so callers may pass it uninitialised; a negative index means the name
// is not listed.
bool knownScene(std::string_view name, int& index) {
  index = Project::get().sceneIndex(name);
  if (index < 0) {
    Log::error("scene '" + std::string(name) + "' is not in the scene list of project.json");
    return false;
  }
  return true;
}

// Steps background loads: read the file in one frame, then ask for the switch, then finish.
class AsyncLoader final : public EngineModule {
 public:
  void start(std::string name, int index, std::shared_ptr<AsyncLoad> op) {
    name_ = std::move(name);
    index_ = index;
    op_ = std::move(op);
    stage_ = 0;
    Engine::instance().addModule(this);
  }
  void frameStart() override {
    // Without an operation the module does nothing, so it can stay registered between loads.
    if (!op_) return;
    if (stage_ == 0) {
      std::string file;
      SwitchState& s = switchState();
      if (readSceneText(name_, s.preparedText, file)) {
        s.preparedName = name_;
        s.prepared = true;
        op_->progress = 0.5f;
        stage_ = 1;
      } else {
        op_->failed = true;
        op_->isDone = true;
        op_->progress = 1;
        op_.reset();
      }
    } else if (stage_ == 1) {
      op_->progress = 0.9f;
      // The parsing happens later, inside buildScene, which finds the text through preparedName.
      Engine::instance().requestSceneSwitch(name_, index_);
      stage_ = 2;
    } else if (stage_ == 2) {
      op_->progress = 1;
      op_->isDone = true;
      // Drops only the loader's share; the caller's pointer keeps the result readable.
      op_.reset();
    }
  }

 private:
  std::string name_;
  int index_ = -1;
  std::shared_ptr<AsyncLoad> op_;
  int stage_ = 0;
};

AsyncLoader& asyncLoader() {
  // Static, because the engine is handed its raw address through addModule.
  static AsyncLoader loader;
  return loader;
}

}  // namespace

void SceneManager::install() { Engine::instance().setSceneBuilder(buildScene); }

void SceneManager::setAfterBuildHook(SceneHook hook) { switchState().afterBuild = hook; }

bool SceneManager::loadScene(std::string_view name) {
  int index;
  if (!knownScene(name, index)) return false;
  Engine::instance().requestSceneSwitch(std::string(name), index);
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  const auto& scenes = Project::get().scenes();
  // With three scenes, 0 to 2 pass and 3 is refused.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  return loadScene(scenes[buildIndex]);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  int index;
  if (!knownScene(name, index)) {
    // The caller gets a finished, failed operation rather than null, so it can poll the result
    // without a null check.
    op->failed = op->isDone = true;
    op->progress = 1;
    return op;
  }
  Engine::instance().addModule(&asyncLoader());
  asyncLoader().start(std::string(name), index, op);
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  const auto& scenes = Project::get().scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    auto op = std::make_shared<AsyncLoad>();
    op->failed = op->isDone = true;
    return op;
  }
  return loadSceneAsync(scenes[buildIndex]);
}

bool SceneManager::loadSceneNow(std::string_view name) {
  int index;
  if (!knownScene(name, index)) return false;
  return Engine::instance().switchSceneNow(std::string(name), index);
}

const std::string& SceneManager::activeSceneName() { return Engine::instance().activeScene().name(); }
int SceneManager::activeSceneIndex() { return Engine::instance().activeScene().buildIndex(); }

}  // namespace host
