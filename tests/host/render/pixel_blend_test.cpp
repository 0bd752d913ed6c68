// The painter's own blending must give the software renderer's pixels to the bit: the same rows
// blended by SDL's blitter and by blendRow / blendColourRow, over frames with and without an alpha
// channel, rows of every length around the four pixels worked on together.
#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "host/render/PixelBlend.h"

namespace host {
namespace {

constexpr int kRow = 67;  // 16 groups of four and a tail of three
const Uint32 kFrames[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

struct Surface {
  SDL_Surface* s;
  Surface(int w, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, format)) {}
  ~Surface() { SDL_FreeSurface(s); }
  std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(s->pixels); }
};

// The frame as the renderer keeps it: a frame without alpha ignores that byte.
std::uint32_t visible(std::uint32_t p, Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 ? p & 0xFFFFFFu : p; }

TEST(PixelBlend, SeeThroughPixelsBlendAsTheRendererBlendsThem) {
  std::mt19937 rng(36);
  for (Uint32 format : kFrames)
    for (int length : {1, 3, 4, 5, kRow}) {
      Surface src(length, SDL_PIXELFORMAT_ARGB8888), frame(length, format);
      std::vector<std::uint32_t> mine(static_cast<std::size_t>(length));
      for (int i = 0; i < length; ++i) {
        std::uint32_t p = rng();
        if (i % 5 == 1) p &= 0x00FFFFFFu;  // transparent
        if (i % 5 == 2) p |= 0xFF000000u;  // opaque
        src.pixels()[i] = p;
        mine[static_cast<std::size_t>(i)] = frame.pixels()[i] = rng() | 0xFF000000u;
      }
      SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
      ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, frame.s, nullptr), 0);
      blendRow(mine.data(), src.pixels(), length);
      for (int i = 0; i < length; ++i)
        ASSERT_EQ(visible(mine[static_cast<std::size_t>(i)], format), visible(frame.pixels()[i], format))
            << SDL_GetPixelFormatName(format) << " length " << length << " pixel " << i << " source " << std::hex
            << src.pixels()[i];
    }
}

// A see-through panel: the renderer copies a one-colour texture with an alpha of its own.
TEST(PixelBlend, AColourAtAnAlphaBlendsAsTheRendererBlendsAPanel) {
  std::mt19937 rng(7);
  for (Uint32 format : kFrames)
    for (int alpha : {1, 90, 128, 200, 254}) {
      const std::uint32_t colour = rng() & 0xFFFFFFu;
      Surface panel(kRow, SDL_PIXELFORMAT_RGB888), frame(kRow, format);
      SDL_FillRect(panel.s, nullptr, colour);
      SDL_SetSurfaceBlendMode(panel.s, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(panel.s, static_cast<Uint8>(alpha));
      std::vector<std::uint32_t> mine(kRow);
      for (int i = 0; i < kRow; ++i) mine[static_cast<std::size_t>(i)] = frame.pixels()[i] = rng() | 0xFF000000u;
      ASSERT_EQ(SDL_BlitSurface(panel.s, nullptr, frame.s, nullptr), 0);
      blendColourRow(mine.data(), colour, alpha, kRow);
      for (int i = 0; i < kRow; ++i)
        ASSERT_EQ(mine[static_cast<std::size_t>(i)] & 0xFFFFFFu, frame.pixels()[i] & 0xFFFFFFu)
            << SDL_GetPixelFormatName(format) << " alpha " << alpha << " pixel " << i;
    }
}

}  // namespace
}  // namespace host
