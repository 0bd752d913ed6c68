#include "host/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

// One pixel: per channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel taking the
// source's alpha at full weight; a transparent source leaves d, an opaque one replaces it.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24, na = 255 - a;
  if (a == 0) return d;
  if (a == 255) return s;
  // Red and blue in one word: their products cannot meet.
  const std::uint32_t rb = ((((s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) + ((((d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
  const std::uint32_t g = ((((s >> 8) & 0xFFu) * a) >> 8) + ((((d >> 8) & 0xFFu) * na) >> 8);
  const std::uint32_t al = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
  return rb | (g << 8) | (al << 24);
}

// d + ((c - d) * alpha >> 8) rounds down like (d * (256 - alpha) + c * alpha) >> 8, which stays
// positive and within 16 bits per channel.
inline std::uint32_t blendColourPixel(std::uint32_t d, std::uint32_t crb, std::uint32_t cg, std::uint32_t keep) {
  const std::uint32_t rb = (((d & 0xFF00FFu) * keep + crb) >> 8) & 0xFF00FFu;
  const std::uint32_t g = ((((d >> 8) & 0xFFu) * keep + cg) >> 8) & 0xFFu;
  return 0xFF000000u | rb | (g << 8);
}

}  // namespace

void blendRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel widened to 16 bits.
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i opaque = _mm_set1_epi32(255);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i a32 = _mm_srli_epi32(s, 24);
    const __m128i isOpaque = _mm_cmpeq_epi32(a32, opaque), isClear = _mm_cmpeq_epi32(a32, zero);
    auto half = [&](__m128i s16, __m128i d16) {
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      const __m128i na = _mm_sub_epi16(full, a);
      const __m128i sa = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a, alphaLane)), 8);
      return _mm_add_epi16(sa, _mm_srli_epi16(_mm_mullo_epi16(d16, na), 8));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    const __m128i mixed = _mm_packus_epi16(lo, hi);
    const __m128i kept = _mm_or_si128(_mm_and_si128(isOpaque, s), _mm_and_si128(isClear, d));
    const __m128i out = _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(isOpaque, isClear), mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < count; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

void blendColourRow(std::uint32_t* dst, std::uint32_t rgb, int alpha, int count) {
  const auto a = static_cast<std::uint32_t>(alpha), keep = 256 - a;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i c = _mm_cvtsi32_si128(static_cast<int>(rgb));
  const __m128i c16 = _mm_unpacklo_epi8(_mm_shuffle_epi32(c, 0), zero);
  const __m128i ca = _mm_mullo_epi16(c16, _mm_set1_epi16(static_cast<short>(a)));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), ca), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), ca), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  const std::uint32_t crb = (rgb & 0xFF00FFu) * a, cg = ((rgb >> 8) & 0xFFu) * a;
  for (; i < count; ++i) dst[i] = blendColourPixel(dst[i], crb, cg, keep);
}

}  // namespace host
