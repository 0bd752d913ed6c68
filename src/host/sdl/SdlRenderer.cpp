#include "host/sdl/SdlRenderer.h"

#include <stdexcept>

#include "host/core/Log.h"

namespace host {

SdlRenderer::SdlRenderer(SdlWindow& window, PictureCache& pictures, bool vsync) {
  // Asked for the software renderer (picture tests, machines without a GPU): draw straight into
  // the window's own framebuffer instead of letting SDL put a GL texture behind it.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_ = SDL_CreateRenderer(window.sdlWindow(), -1, flags | SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window.sdlWindow(), -1, flags);
  if (!renderer_)
    throw std::runtime_error(std::string("could not create a renderer for the window: ") + SDL_GetError());
  painter_ = std::make_unique<FramePainter>(renderer_, pictures);
  Log::info("renderer: " + driverName());
}

SdlRenderer::~SdlRenderer() {
  painter_.reset();  // its textures go before the renderer that made them
  SDL_DestroyRenderer(renderer_);
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  return info.name ? info.name : "unknown";
}

void SdlRenderer::render(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
                         const ScreenEffects& effects) {
  painter_->paint(camera, world, overlay, effects);
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

}  // namespace host
