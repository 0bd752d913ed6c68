#pragma once
// Blending rows of 32-bit pixels (0xAARRGGBB, or 0x..RRGGBB without alpha) straight into a frame,
// for the software renderer. The arithmetic is the renderer's own, to the bit, so a frame drawn
// through these looks exactly as one drawn by the renderer. Four pixels are worked on at a time
// where the processor has 128-bit vectors (SSE2), one at a time elsewhere.
#include <cstdint>

namespace host {

// dst = src over dst, src with straight (not premultiplied) alpha. A fully transparent source
// pixel leaves dst as it is, a fully opaque one replaces it.
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int count);
// dst = the colour 0xRRGGBB at `alpha` (0..255) over dst, which stays opaque.
void blendColourRow(std::uint32_t* dst, std::uint32_t rgb, int alpha, int count);

}  // namespace host
