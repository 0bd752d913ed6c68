/*
 * Loads scenes by name, by index and in the background, against two small scene files written for
 * each test. The project's scene list decides which names and indexes exist, and the files under
 * the scratch root supply the objects. A requested change takes effect when the world steps a
 * frame, while loadSceneNow switches at once, so the tests step the world between a request and
 * its checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/Engine.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
// Counts its Start calls and holds one reference, to show that a loaded scene is both linked and
// started.
struct Marker : Component {
  Ref<GameObject> other;
  int starts = 0;
  void Start() override { ++starts; }
  template <class V>
  void fields(V& v) {
    v("other", other);
  }
};
}  // namespace

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    registerComponent<Marker>();
    dir = std::filesystem::temp_directory_path() / ("rl_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    Resources::setRoots({dir.string()});
    // The order of this list gives the indexes: MainMenu is 0 and Playing is 1.
    Project::get().loadFromText(R"({"scenes": ["MainMenu", "Playing"]})", "project.json");
    std::ofstream(dir / "scenes/MainMenu.json") << R"({"objects": [{"name": "Menu"}]})";
    // Level refers to an object under Camera, which is listed after it, so references must be
    // resolved after all of the scene's objects are built.
    std::ofstream(dir / "scenes/Playing.json")
        << R"({"objects": [{"name": "Level", "components": [{"type": "Marker", "other": {"object": "Camera/Lens"}}]},
                           {"name": "Camera", "children": [{"name": "Lens"}]}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  test::TestWorld world;
  std::filesystem::path dir;
};

TEST_F(Scenes, LoadByNameAndIndexAtTheEndOfTheFrame) {
  ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu"));
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  EXPECT_TRUE(SceneManager::loadScene(1));
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");  // not before the frame ends
  world.step(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Playing");
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  GameObject* level = world.engine().find("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getComponent<Marker>()->other.get(), world.engine().find("Camera/Lens"));
  // Switching scenes removes the objects of the one before.
  EXPECT_EQ(world.engine().find("Menu"), nullptr);
  world.step(1);
  // Two frames have passed since the request, yet Start has run just once.
  EXPECT_EQ(level->getComponent<Marker>()->starts, 1);
}

TEST_F(Scenes, BackgroundLoadReportsProgress) {
  auto op = SceneManager::loadSceneAsync("Playing");
  EXPECT_FALSE(op->isDone);
  float last = op->progress;
  int frames = 0;
  // The limit of 10 frames makes a load that never finishes fail the test instead of hanging it.
  while (!op->isDone && frames < 10) {
    world.step(1);
    EXPECT_GE(op->progress, last);
    last = op->progress;
    ++frames;
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(SceneManager::activeSceneName(), "Playing");
  // The load must be spread over at least two frames; finishing in one would leave no progress to
  // show.
  EXPECT_GT(frames, 1);
}

TEST_F(Scenes, UnknownOrMissingScenes) {
  EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
  EXPECT_EQ(world.logCount("scene 'Nowhere' is not in the scene list"), 1);
  EXPECT_FALSE(SceneManager::loadScene(7));
  // The name is still in the scene list, so this reaches the file lookup and fails there, with a
  // different message from 'Nowhere'.
  std::filesystem::remove(dir / "scenes/MainMenu.json");
  EXPECT_FALSE(SceneManager::loadSceneNow("MainMenu"));
  EXPECT_EQ(world.logCount("missing file scenes/MainMenu.json"), 1);
  auto op = SceneManager::loadSceneAsync("Nowhere");
  // A bad name gives back an operation that is already done and marked failed, so a caller waiting
  // on isDone doesn't wait forever.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
}
