#pragma once
// What the game's frame loop sees of the window, whichever backend serves it. pumpEvents() feeds
// the frame's input events into an Input and handles the window's own keys (fullscreen toggle);
// the focus callback lets the game pause when the player switches away.
#include <functional>

#include "host/core/Math.h"

namespace host {

class Input;

class Window {
 public:
  virtual ~Window() = default;

  // Handles pending events: input goes to `input`, window events to the window. Returns false
  // once the user asked to quit.
  virtual bool pumpEvents(Input& input) = 0;
  virtual bool quitRequested() const = 0;
  virtual void requestQuit() = 0;
  // Drawable size in pixels.
  virtual Vec2 pixelSize() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  // Called with false when the window loses the keyboard focus, true when it gets it back.
  // Set once at start-up (not per frame).
  virtual void setFocusCallback(std::function<void(bool focused)> onFocus) = 0;
};

}  // namespace host
