/*
 * Owns the SDL window and turns the event queue into Input state. pumpEvents() first binds the
 * Input, which creates the SdlInput on first use, then drains the queue: quit and window events
 * are dealt with here, and the rest goes to SdlInput unless it is a fullscreen key. updateScale()
 * passes the window's sizes to SdlInput and Input, both on binding and on a size change.
 */
#include "host/sdl/SdlWindow.h"

#include <stdexcept>

#include "host/input/Input.h"

namespace host {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
}

SdlWindow::SdlWindow(const SdlWindowSettings& settings) {
  // Sharp on high-DPI Windows screens too; other platforms ignore the hint.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(kSubsystems) != 0)
    throw std::runtime_error(std::string("could not start the video system: ") + SDL_GetError());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
  if (!window_) {
    // The error text is copied before the shutdown below, which could replace it. The shutdown is
    // done here because the destructor does not run when the constructor throws.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(kSubsystems);
    throw std::runtime_error("could not open the game window: " + why);
  }
  fullscreen_ = settings.fullscreen;
}

void SdlWindow::bind(Input& input) {
  if (boundInput_ == &input) return;
  sdlInput_ = std::make_unique<SdlInput>(input);
  sdlInput_->openControllers();
  boundInput_ = &input;
  updateScale(input);
}

SdlWindow::~SdlWindow() {
  sdlInput_.reset();  // closes controllers while the subsystem still runs
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

Vec2 SdlWindow::pixelSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::setFullscreen(bool on) {
  // A failed switch leaves fullscreen_ as it was, so the next toggle asks for the same mode again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void SdlWindow::updateScale(Input& input) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 px = pixelSize();
  // A 1280x720 window backed by 2560x1440 pixels gives a scale of 2 on each axis; a zero size
  // keeps the old scale rather than dividing by zero.
  if (ww > 0 && wh > 0) sdlInput_->setPixelScale({px.x / static_cast<float>(ww), px.y / static_cast<float>(wh)});
  sdlInput_->setOutputSize(px);
  input.setScreen(px);
}

bool SdlWindow::handleWindowKeys(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  SDL_Keycode k = e.key.keysym.sym;
  bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  bool toggle = k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER));
  // Repeats are consumed without toggling, so holding F11 switches once; its key-up is consumed
  // too.
  if (toggle && e.type == SDL_KEYDOWN && !e.key.repeat) setFullscreen(!fullscreen_);
  return toggle;
}

bool SdlWindow::pumpEvents(Input& input) {
  bind(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.releaseAll();
          if (onFocus_) onFocus_(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          if (onFocus_) onFocus_(true);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          updateScale(input);
        }
        break;
      default:
        if (!handleWindowKeys(e)) sdlInput_->handle(e);
        break;
    }
  }
  return !quit_;
}

}  // namespace host
