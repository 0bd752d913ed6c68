/*
 * Lookups that return pointers into the map's own vectors, or nullptr without a match.
 */
#include "host/level/MapData.h"

#include <algorithm>

namespace host {

// Binary search, so tiles must stay sorted by id. With ids 0, 2, 5, asking for 3 lands on 5 and
// gives nullptr.
const TileInfo* Tileset::tile(int id) const {
  auto it = std::lower_bound(tiles.begin(), tiles.end(), id, [](const TileInfo& t, int v) { return t.id < v; });
  return it != tiles.end() && it->id == id ? &*it : nullptr;
}

const TileInfo* MapData::tileInfo(const TileRef& ref) const {
  if (ref.tileset < 0 || static_cast<size_t>(ref.tileset) >= tilesets.size()) return nullptr;
  return tilesets[static_cast<size_t>(ref.tileset)].tile(ref.tileId);
}

const TileLayer* MapData::findTileLayer(std::string_view name) const {
  // The first of several equal names wins.
  for (const auto& l : tileLayers)
    if (l.name == name) return &l;
  return nullptr;
}

const ObjectLayer* MapData::findObjectLayer(std::string_view name) const {
  for (const auto& l : objectLayers)
    if (l.name == name) return &l;
  return nullptr;
}

}  // namespace host
