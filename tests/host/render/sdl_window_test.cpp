// The window backend on SDL's offscreen video driver: the reference scene through a window's
// renderer, the fullscreen keys and the focus callback.
#include <gtest/gtest.h>

#include "TestScene.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWindow.h"

namespace host {
namespace {

// Gives each test its own window. Where none can be created the test is skipped rather than
// failed, and TearDown still runs then, so log echo comes back on either way.
class SdlBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    // SDL reads this hint when a renderer is created, so it has to be set before the window and
    // renderer exist.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");  // the exact one, whatever the environment says
    try {
      window = std::make_unique<SdlWindow>(SdlWindowSettings{"test", rendertest::kWidth, rendertest::kHeight});
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
  }
  void TearDown() override { Log::setEcho(true); }

  // Stamps the event with this window's id through the key member, so it is meant for key events.
  // SDL copies the event into its queue, which makes the address of a local fine.
  void push(SDL_Event e) {
    e.key.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
  std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlBackend, RendersTheReferenceSceneInAWindow) {
  PictureCache pictures(rendertest::dataDir());
  SdlRenderer renderer(*window, pictures, false);
  ASSERT_EQ(renderer.outputSize(), (Vec2{320, 180}));
  rendertest::Scene scene;
  scene.build(pictures);
  renderer.render(scene.camera, scene.world, &scene.overlay, scene.effects);
  // Read back before present, since SDL does not promise the back buffer's contents afterwards.
  ASSERT_TRUE(renderer.saveScreenshot("sdl_window_scene.png"));
  renderer.present();
  if (renderer.driverName() != "software") GTEST_SKIP() << "only the software renderer is exact, not " << renderer.driverName();
  rendertest::SurfacePtr shot = rendertest::loadPng("sdl_window_scene.png");
  rendertest::SurfacePtr ref = rendertest::loadPng(rendertest::referencePath());
  ASSERT_TRUE(shot && ref);
  // Allows one pixel in 200 to differ, 288 of the 57600 in a 320 x 180 picture.
  EXPECT_LE(rendertest::compare(shot.get(), ref.get()).differing, rendertest::kWidth * rendertest::kHeight / 200);
}

TEST_F(SdlBackend, WindowKeysToggleFullscreenAndAreNotGameInput) {
  Input input;
  // Drains what opening the window queued, so the next pump sees just the key pushed below.
  window->pumpEvents(input);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  push(e);
  window->pumpEvents(input);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_FALSE(input.pressed("F11"));

  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  push(e);
  window->pumpEvents(input);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_FALSE(input.pressed("Return"));

  // The key is still Return from the step before; clearing the modifier alone decides that the
  // game gets it.
  e.key.keysym.mod = KMOD_NONE;  // a plain Return is the game's
  push(e);
  window->pumpEvents(input);
  EXPECT_TRUE(input.pressed("Return"));
}

TEST_F(SdlBackend, FocusLossReleasesKeysAndCallsBack) {
  Input input;
  std::vector<bool> calls;
  window->setFocusCallback([&](bool focused) { calls.push_back(focused); });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RIGHT;
  push(key);
  window->pumpEvents(input);
  ASSERT_TRUE(input.held("Right"));

  input.beginFrame();
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.windowID = SDL_GetWindowID(window->sdlWindow());
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  // Both focus events wait in the queue for a single pump, which must report them in order. Right
  // stays released although focus has returned by then.
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&w);
  EXPECT_TRUE(window->pumpEvents(input));
  EXPECT_FALSE(input.held("Right"));
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->pumpEvents(input));
  EXPECT_TRUE(window->quitRequested());
}

}  // namespace
}  // namespace host
