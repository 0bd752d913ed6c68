#pragma once
// A window stand-in for headless runs and tests: a fixed pixel size, no events of its own (input
// comes from scripts through Input::keyDown/keyUp), quitting only when asked, and focus changes
// only when a test simulates them.
#include <functional>

#include "host/render/Window.h"

namespace host {

class HeadlessWindow : public Window {
 public:
  explicit HeadlessWindow(Vec2 pixelSize = {1280, 720}) : size_(pixelSize) {}

  bool pumpEvents(Input& input) override;
  bool quitRequested() const override { return quit_; }
  void requestQuit() override { quit_ = true; }
  Vec2 pixelSize() const override { return size_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void setFocusCallback(std::function<void(bool focused)> onFocus) override { onFocus_ = std::move(onFocus); }

  // As if the player switched away (false) or back (true).
  void simulateFocus(bool focused, Input& input);

 private:
  Vec2 size_;
  bool quit_ = false;
  bool fullscreen_ = false;
  std::function<void(bool)> onFocus_;
};

}  // namespace host
