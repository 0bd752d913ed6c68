#pragma once
// The window's renderer: an SDL renderer on the game window (hardware accelerated when there is
// one, SDL's software renderer otherwise, or whatever SDL_RENDER_DRIVER names), drawing each frame
// with the shared FramePainter and presenting it with vertical sync.
#include <SDL.h>

#include <memory>
#include <string>

#include "host/render/FramePainter.h"
#include "host/render/Renderer.h"
#include "host/sdl/SdlWindow.h"

namespace host {

class SdlRenderer : public Renderer {
 public:
  // Throws std::runtime_error naming SDL's reason when no renderer can be made.
  SdlRenderer(SdlWindow& window, PictureCache& pictures, bool vsync = true);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  Vec2 outputSize() const override { return painter_->outputSize(); }
  void render(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
              const ScreenEffects& effects) override;
  bool saveScreenshot(const std::string& path) override { return painter_->savePng(path); }
  void present() override;
  PictureCache& pictures() override { return painter_->pictures(); }
  TextCache& text() override { return painter_->text(); }

  // The SDL renderer's name ("opengl", "software", ...), for the log.
  std::string driverName() const;
  const FramePainter::Stats& stats() const { return painter_->stats(); }

 private:
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FramePainter> painter_;
};

}  // namespace host
