#pragma once
// Internal to the map loader: what one map may hold. A small file can ask for a great deal (ten
// thousand objects on one spot, a template of thousands of properties copied into every object,
// a compressed layer that unpacks a thousandfold), so each count is checked before the loader
// spends memory or time on what it counts. Every map the game ships stays far below each limit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/level/JsonRead.h"

namespace host::mapjson {

struct MapContext;
struct ObjectTemplate;

struct MapBudget {
  // JSON values in one map, tileset or template file, counted before the document is built.
  static constexpr long long kMaxJsonValues = 2'000'000;
  static constexpr long long kMaxObjects = 2048;
  static constexpr long long kMaxTilesets = 64;
  static constexpr long long kMaxObjectPoints = 4096;  // one polygon or polyline
  static constexpr long long kMaxPoints = 1 << 16;     // all objects' points together
  // Custom properties of the map, its layers, tilesets, tiles and objects together, those an
  // object takes from its template or its tile included.
  static constexpr long long kMaxProperties = 1 << 16;
  // Tile numbers read from layer data (unpacked, for compressed layers), all layers and chunks.
  static constexpr long long kMaxDecodedCells = 1 << 24;
  // Cells that hold a tile, all layers together: each becomes a picture of the level.
  static constexpr long long kMaxFilledCells = 1 << 16;

  long long objectsLeft = kMaxObjects;
  long long tilesetsLeft = kMaxTilesets;
  long long pointsLeft = kMaxPoints;
  long long propertiesLeft = kMaxProperties;
  long long decodedCellsLeft = kMaxDecodedCells;
  long long filledCellsLeft = kMaxFilledCells;
  long long copiedValuesLeft = kMaxJsonValues;  // JSON copied from templates into instances

  // Each takes `count` from its budget and says true, or reports at `where` what is skipped and
  // says false (taking nothing).
  bool takeObject(const Where& where);
  bool takeTileset(const Where& where);
  bool takePoints(long long count, const Where& where);
  bool takeProperties(long long count, const Where& where);
  bool takeDecodedCells(long long count, const Where& where);
  // The tiles of `gids` (one layer's or chunk's tile numbers), counted before they are placed.
  bool takeFilledCells(const std::vector<std::uint32_t>& gids, const Where& where);
};

// Whether a layer of `cells` still fits the map's cells, asked before its data is unpacked.
bool roomForCells(const MapContext& ctx, long long cells, const Where& where);
// The properties `json` lists itself, charged before they are read; false (reported) when the map
// has no room left for them.
bool chargeOwnProperties(const Json& json, MapContext& ctx, const Where& where);
// What an instance of `t` copies (its properties, its JSON), charged before the copy is made.
bool chargeTemplate(const ObjectTemplate& t, MapContext& ctx, const Where& where);
// Counts the values in a template's object once, when the template is read.
long long countJsonValues(const Json& json);

// False with `problem` set when `text` (JSON) holds more values than a map may, found by a pass
// that builds nothing; malformed text passes, for the parser to report.
bool jsonWithinBudget(std::string_view text, std::string& problem);

}  // namespace host::mapjson
