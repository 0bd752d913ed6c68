// Draws the game's icon (an SVG) as the square PNGs a desktop install ships, with the same
// rasteriser the game draws its pictures with:
//   rl_icongen ICON.svg OUT_DIR SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/<icon name>.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: rl_icongen ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path icon = argv[1], out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "rl_icongen: %s is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(icon.c_str(), "rb");
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture) {
      std::fprintf(stderr, "rl_icongen: cannot draw %s: %s\n", icon.c_str(), SDL_GetError());
      return 1;
    }
    const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path png = dir / (icon.stem().string() + ".png");
    const bool saved = IMG_SavePNG(picture, png.c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!saved) {
      std::fprintf(stderr, "rl_icongen: cannot write %s: %s\n", png.c_str(), SDL_GetError());
      return 1;
    }
  }
  return 0;
}
