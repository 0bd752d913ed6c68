#include "host/prefs/DataDir.h"

#include <SDL.h>

#include "host/core/Log.h"

namespace host {

std::filesystem::path dataDirectory(const std::filesystem::path& overridePath) {
  std::filesystem::path dir = overridePath;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Ridgeline", "ridgeline")) {
      dir = pref;
      SDL_free(pref);
    } else {
      dir = std::filesystem::current_path() / "ridgeline-data";
      Log::error(std::string("No per-user data folder (") + SDL_GetError() + "); using " + dir.string());
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::error("Could not create data folder " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace host
