#include "host/level/ImageSize.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace host::mapjson {
namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t littleEndian32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}
unsigned littleEndian16(const unsigned char* p) { return p[0] | (unsigned{p[1]} << 8); }

// Pictures larger than this along an edge are refused: no tile sheet is, and a damaged header
// must not turn into a tile count of billions.
constexpr std::uint32_t kMaxEdge = 1 << 16;

}  // namespace

bool readImageSize(const std::string& path, int& width, int& height, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  unsigned char head[26] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const auto got = static_cast<size_t>(in.gcount());
  std::uint32_t w = 0, h = 0;
  if (got >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
    w = bigEndian32(head + 16);
    h = bigEndian32(head + 20);
  } else if (got >= 10 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
    w = littleEndian16(head + 6);
    h = littleEndian16(head + 8);
  } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
    w = littleEndian32(head + 18);
    // Rows stored top-down give a negative height.
    const auto signedHeight = static_cast<std::int32_t>(littleEndian32(head + 22));
    h = signedHeight < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(signedHeight)) : signedHeight;
  } else {
    why = "is not a PNG, GIF or BMP picture";
    return false;
  }
  if (w == 0 || h == 0 || w > kMaxEdge || h > kMaxEdge) {
    why = "claims a size of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace host::mapjson
