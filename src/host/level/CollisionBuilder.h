#pragma once
// Internal to the map loader: the static collision geometry of a map's tile layers.
#include "host/level/JsonRead.h"
#include "host/level/MapData.h"
#include "host/level/MapLoader.h"

namespace host {

// Fills map.colliders from every tile layer (except those with the bool property collision = false).
void buildColliders(MapData& map, const MapLoadOptions& options, mapjson::ErrorList& errors);

}  // namespace host
