#pragma once
// Rendering without a window: SDL's software renderer drawing into an offscreen surface (no video
// system needed). Frames are byte-identical on every machine, which is what picture tests and
// `--screenshot FILE --at-frame N` in headless runs rely on.
#include <cstdint>
#include <memory>
#include <string>

#include "host/render/FramePainter.h"
#include "host/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace host {

class HeadlessRenderer : public Renderer {
 public:
  // Throws std::runtime_error when the surface or the software renderer cannot be made.
  explicit HeadlessRenderer(PictureCache& pictures, int width = 1280, int height = 720);
  ~HeadlessRenderer() override;
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  Vec2 outputSize() const override;
  void render(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
              const ScreenEffects& effects) override;
  bool saveScreenshot(const std::string& path) override { return savePng(path); }
  void present() override {}
  PictureCache& pictures() override { return painter_->pictures(); }
  TextCache& text() override { return painter_->text(); }

  bool savePng(const std::string& path);
  // The last frame's pixels, 0xAARRGGBB, row after row (pitch() bytes apart).
  const std::uint32_t* pixels() const;
  int pitch() const;
  std::uint32_t pixel(int x, int y) const;
  const FramePainter::Stats& stats() const { return painter_->stats(); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FramePainter> painter_;
};

}  // namespace host
