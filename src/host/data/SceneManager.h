#pragma once
// Scenes by name or build index (the list in assets/project.json), each built from
// assets/scenes/<name>.json. Loading switches at the end of the current frame; a background load
// reads and parses the file over the next frames, reports progress, then switches.
#include <memory>
#include <string>
#include <string_view>

namespace host {

struct AsyncLoad {
  float progress = 0;  // 0 .. 1
  bool isDone = false;
  bool failed = false;
};

class SceneManager {
 public:
  // Connects the scene builder to the engine; call once at start-up (and after Engine::reset).
  static void install();

  static bool loadScene(std::string_view name);
  static bool loadScene(int buildIndex);
  static std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // Switches now, between frames (start-up and tests).
  static bool loadSceneNow(std::string_view name);

  static const std::string& activeSceneName();
  static int activeSceneIndex();

  // Extra set-up run on every newly built scene before its objects come to life (the program uses
  // it for command-line choices such as a test map).
  using SceneHook = void (*)(const std::string& sceneName);
  static void setAfterBuildHook(SceneHook hook);
};

}  // namespace host
