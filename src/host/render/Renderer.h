#pragma once
// What the game's frame loop sees of a renderer, whichever backend serves it (a window, or
// offscreen for tests and headless runs). Each frame: fill the draw lists, render(), optionally
// saveScreenshot(), then present().
#include <string>

#include "host/core/Math.h"
#include "host/render/Camera2D.h"
#include "host/render/DrawList.h"
#include "host/render/PictureCache.h"
#include "host/render/ScreenEffects.h"
#include "host/render/TextCache.h"

namespace host {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Output size in pixels (the window's drawable size on high-DPI screens).
  virtual Vec2 outputSize() const = 0;
  // Draws the world list through the camera, then the effects and the overlay (interface) list.
  // A camera viewport of zero size means the whole output.
  virtual void render(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
                      const ScreenEffects& effects) = 0;
  // Writes the frame just rendered (call before present()) as PNG; logs an error and returns false
  // when it cannot.
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Shows the frame (nothing to do offscreen).
  virtual void present() = 0;

  virtual PictureCache& pictures() = 0;
  virtual TextCache& text() = 0;
};

}  // namespace host
