#pragma once
// Internal to the map loader: what the layer readers share while one map loads.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/level/JsonRead.h"
#include "host/level/MapBudget.h"
#include "host/level/MapData.h"
#include "host/level/TilesetParser.h"

namespace host::mapjson {

// A layer's size is capped so that a damaged file cannot ask for gigabytes.
constexpr long long kMaxLayerCells = 1 << 22;
constexpr long long kMaxMapCells = 1 << 23;  // all tile layers together

// An object template (.tj or .tx) as a map's objects use it.
struct ObjectTemplate {
  bool ok = false;
  Json object;               // the template's object; instances override its fields
  std::string tilesetPath;   // resolved path of the template's own tileset ("" when it has none)
  long long tilesetFirstGid = 0;
  long long propertyCount = 0;  // of its object, which every instance takes on
  long long valueCount = 0;     // JSON values of its object, copied into every instance
};

struct MapContext {
  MapData& map;
  ErrorList& errors;
  std::string baseDir;       // the map's folder
  float tileWidth = 1, tileHeight = 1;  // pixels of one cell
  // Where the map's bottom-left corner is, in cells from the editor's origin (x right, y down).
  long long originX = 0, bottomY = 0;
  std::vector<size_t> tilesetsByGid;    // indices into map.tilesets, by rising firstGid
  long long cellsAllocated = 0;         // tile layer cells so far, against kMaxMapCells
  long long tilesLeft = kMaxMapTiles;   // tileset tiles the map may still hold
  std::map<std::string, ObjectTemplate> templates;  // by resolved path, each file read once
  MapBudget budget;                     // what the rest of the map may still hold
  bool warnedTypeAndClass = false;      // an object with both a "type" and a "class" was reported

  // Editor pixels (y down) to world units (y up, bottom-left corner at 0, 0). A world unit is a
  // cell's width in pixels along both axes, so pictures keep their shape when cells are not square.
  Vec2 toWorld(Vec2 px) const {
    return {px.x / tileWidth - static_cast<float>(originX),
            (static_cast<float>(bottomY) * tileHeight - px.y) / tileWidth};
  }
  Vec2 toWorldVector(Vec2 px) const { return {px.x / tileWidth, -px.y / tileWidth}; }

  enum class Gid { Empty, Tile, Bad };
  // A stored tile number (flip bits included) to a tile; Empty for 0 and for tiles of a tileset
  // that failed to load (that was reported once already).
  Gid resolveGid(std::uint32_t raw, TileRef& out) const;
};

// What a layer inherits from the groups around it.
struct LayerState {
  std::string groupPath;
  bool visible = true;
  float opacity = 1;
  Color tint = Color::white();
  Vec2 offsetPixels;
  Vec2 parallax{1, 1};
  int drawOrder = 0;
};

// The template file an object names (relative to the map's folder), read once per map; problems
// are reported at `where`.
const ObjectTemplate& loadObjectTemplate(MapContext& ctx, const std::string& written, const Where& where);

void readTileLayer(const Json& json, const LayerState& state, MapContext& ctx);
void readObjectLayer(const Json& json, const LayerState& state, MapContext& ctx);
void readImageLayer(const Json& json, const LayerState& state, MapContext& ctx);

// The cells an infinite map's tile layer covers (editor cells, y down, max exclusive), from its
// chunks. False when it has none.
bool chunkBounds(const Json& layer, long long& minX, long long& minY, long long& maxX, long long& maxY);

}  // namespace host::mapjson
