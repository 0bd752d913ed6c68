#pragma once
// Internal to the map loader: one tileset's JSON (embedded in a map or a .tsj file) to a Tileset.
#include <cmath>
#include <string>

#include "host/level/JsonRead.h"
#include "host/level/MapData.h"

namespace host::mapjson {

// All tilesets of one map together may hold this many tiles, so a damaged count cannot claim
// gigabytes.
constexpr long long kMaxMapTiles = 1 << 18;

// Reads everything but firstGid and source (the map's reference gives those). Image paths are
// resolved against imageBaseDir, the folder of the file the tileset was written in. tilesLeft is
// the map's remaining tile budget; this tileset's tiles are taken from it.
void readTileset(const Json& json, const std::string& imageBaseDir, Tileset& out, const Where& where,
                 long long& tilesLeft);

// Joins a path written in a file with the folder of that file ("" stays "").
std::string resolvePath(const std::string& baseDir, const std::string& written);

// Editor pixels: rotation is clockwise on screen about the object's (x, y), y pointing down.
inline Vec2 rotatePixels(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace host::mapjson
