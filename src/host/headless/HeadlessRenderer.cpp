#include "host/headless/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "host/core/Log.h"

namespace host {

HeadlessRenderer::HeadlessRenderer(PictureCache& pictures, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    std::string why = SDL_GetError();
    if (surface_) SDL_FreeSurface(surface_);
    throw std::runtime_error("could not create the offscreen renderer: " + why);
  }
  painter_ = std::make_unique<FramePainter>(renderer_, pictures, kDefaultFontPath, surface_);
}

HeadlessRenderer::~HeadlessRenderer() {
  // Teardown runs in reverse: the painter uses the renderer, and the renderer draws into the
  // surface.
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

Vec2 HeadlessRenderer::outputSize() const {
  return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

void HeadlessRenderer::render(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
                              const ScreenEffects& effects) {
  painter_->paint(camera, world, overlay, effects);
  SDL_RenderFlush(renderer_);  // the software renderer may batch: make the surface hold the frame
}

bool HeadlessRenderer::savePng(const std::string& path) {
  SDL_RenderFlush(renderer_);
  // Without alpha: the frame is opaque, and blending leaves the alpha channel slightly off at
  // soft edges, which would show as holes in a viewer.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
  bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
  if (!ok) Log::error("screenshot '" + path + "' could not be written (" + SDL_GetError() + ")");
  if (rgb) SDL_FreeSurface(rgb);
  return ok;
}

const std::uint32_t* HeadlessRenderer::pixels() const { return static_cast<const std::uint32_t*>(surface_->pixels); }
int HeadlessRenderer::pitch() const { return surface_->pitch; }
std::uint32_t HeadlessRenderer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // pitch is in bytes and a pixel takes 4, so with a pitch of 5120 pixel (3, 2) is at index 2 *
  // 1280 + 3 = 2563.
  return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface_->pitch / 4) + static_cast<std::size_t>(x)];
}

}  // namespace host
