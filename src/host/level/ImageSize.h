#pragma once
// The pixel size of a bitmap read from its file header alone (PNG, GIF, BMP), for tilesets that
// do not say how big their picture is (maps saved by old editor versions). The map loader stays
// free of any picture library: it never decodes the pixels.
#include <string>

namespace host::mapjson {

// False with `why` set when the file cannot be read or is not one of those formats.
bool readImageSize(const std::string& path, int& width, int& height, std::string& why);

}  // namespace host::mapjson
