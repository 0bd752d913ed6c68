#pragma once
// Unpacks compressed tile layer data as the level editor writes it ("zlib", "gzip" or "zstd"
// under Base64). The caller knows how many bytes a layer must hold, and unpacking stops past
// that, so a damaged or hostile file cannot make the loader claim more memory than the layer.
#include <cstddef>
#include <string>
#include <vector>

namespace host::mapjson {

// True when `out` holds exactly `expectedBytes` bytes unpacked from `in`; otherwise `problem`
// says what went wrong (an unknown method, damaged data, too little or too much).
bool decompressTileBytes(const std::vector<unsigned char>& in, const std::string& compression, size_t expectedBytes,
                         std::vector<unsigned char>& out, std::string& problem);

}  // namespace host::mapjson
