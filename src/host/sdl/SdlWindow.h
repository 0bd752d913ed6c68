#pragma once
// The game window: 1280x720 logical pixels, resizable, high-DPI aware, desktop fullscreen toggled
// with F11 or Alt+Enter (those keys are not passed on to the game). Pumping events feeds the
// game's Input through SdlInput, keeps the input's screen size current and calls the focus callback
// so the game can pause when the player switches away (held keys are released at that moment,
// since their key-up events would go to another window).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "host/render/Window.h"
#include "host/sdl/SdlInput.h"

namespace host {

struct SdlWindowSettings {
  std::string title = "Ridgeline";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

class SdlWindow : public Window {
 public:
  // Starts SDL video, events and game controllers. Throws std::runtime_error naming SDL's reason
  // when no window can be made (no display).
  explicit SdlWindow(const SdlWindowSettings& settings = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool pumpEvents(Input& input) override;
  bool quitRequested() const override { return quit_; }
  void requestQuit() override { quit_ = true; }
  Vec2 pixelSize() const override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override { return fullscreen_; }
  void setFocusCallback(std::function<void(bool focused)> onFocus) override { onFocus_ = std::move(onFocus); }

  SDL_Window* sdlWindow() const { return window_; }

 private:
  void bind(Input& input);
  void updateScale(Input& input);
  bool handleWindowKeys(const SDL_Event& e);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlInput> sdlInput_;  // made for the Input the events go to
  Input* boundInput_ = nullptr;
  std::function<void(bool)> onFocus_;
  bool quit_ = false;
  bool fullscreen_ = false;
};

}  // namespace host
