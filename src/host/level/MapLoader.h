#pragma once
// Loads a level map saved by the Tiled editor (JSON, .tmj) into plain MapData: tilesets
// (embedded or external .tsj), tile layers, object layers, image layers, typed properties and the
// static collision geometry built from the tiles' collision shapes.
//
// Loading never throws and never stops at the first problem: every problem becomes a line in
// MapData::errors (also logged as an error) naming the map file and the layer, object or
// property, and the rest of the map loads.
#include <functional>
#include <string>
#include <string_view>

#include "host/level/MapData.h"

namespace host {

struct MapLoadOptions {
  // Tiles for which this answers true keep their own collision shapes, never merged with their
  // neighbours, each recording its cell and tile (e.g. blocks the game turns into objects).
  std::function<bool(const TileInfo&)> keepTileSeparate;
  bool buildColliders = true;
};

class MapLoader {
 public:
  static MapData load(const std::string& path, const MapLoadOptions& options = {});
  // `pathForErrors` names the map in messages; external tilesets and images are found relative
  // to `baseDirForTilesets` (the map's folder).
  static MapData loadFromString(std::string_view json, const std::string& pathForErrors,
                                const std::string& baseDirForTilesets, const MapLoadOptions& options = {});
};

}  // namespace host
