#include "host/level/MapLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/FileRead.h"
#include "host/core/Log.h"
#include "host/level/CollisionBuilder.h"
#include "host/level/MapContext.h"
#include "host/level/TilesetParser.h"
#include "host/level/TmxFormat.h"

namespace host {

using mapjson::ErrorList;
using mapjson::Json;
using mapjson::MapContext;
using mapjson::Where;

namespace {

constexpr int kMaxGroupDepth = 32;
constexpr int kMaxMapSide = 1 << 16;

// Reads a whole level file: only a regular file, and never more than the cap.
bool readFile(const std::string& path, std::string& out, std::string& problem) {
  return readWholeFile(path, file_cap::kMap, out, problem);
}

bool parseJson(std::string_view text, Json& out, std::string& problem) {
  if (!mapjson::jsonWithinBudget(text, problem)) return false;
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    problem = "is not valid JSON: " + clipped(e.what(), 400);
    return false;
  }
}

// A map, tileset or template file in either of the editor's forms, told apart by its content
// (a file saved as XML under a JSON name still loads).
// Text saved as UTF-16 (by a text editor; the level editor writes UTF-8) starts with its byte
// order mark, or has a zero byte beside its first character.
bool looksLikeUtf16(std::string_view text) {
  if (text.size() < 2) return false;
  const auto a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
  return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || (a == 0) != (b == 0);
}

bool parseEditorFile(std::string_view text, mapjson::XmlFile kind, Json& out, std::string& problem) {
  if (looksLikeUtf16(text)) {
    problem = "is UTF-16 text; maps, tilesets and templates are read as UTF-8 (save the file again as UTF-8)";
    return false;
  }
  if (mapjson::looksLikeXml(text)) return mapjson::xmlToJson(text, kind, out, problem);
  return parseJson(text, out, problem);
}

// External tileset files, each read once per map even when referenced twice.
struct TilesetFileCache {
  std::map<std::string, Tileset> loaded;
};

void readTilesets(const Json& root, MapContext& ctx, const Where& mapWhere) {
  const Json* list = mapjson::readArray(root, "tilesets", mapWhere);
  if (!list) return;
  TilesetFileCache cache;
  for (const Json& ref : *list) {
    if (!ref.is_object()) {
      mapWhere.error("a tileset entry is not a JSON object");
      continue;
    }
    Tileset ts;
    ts.source = mapjson::readString(ref, "source", mapWhere);
    std::string label = ts.source.empty() ? "tileset '" + clipped(mapjson::readString(ref, "name", mapWhere)) + "'"
                                          : "tileset file '" + clipped(ts.source) + "'";
    Where where{ctx.errors, label};
    ts.firstGid = mapjson::readInt(ref, "firstgid", 0, where, 0, 0x0FFFFFFF);
    if (ts.firstGid < 1) {
      where.error("has no valid firstgid; its tiles are skipped");
      continue;
    }
    if (!ctx.budget.takeTileset(where)) break;
    if (ts.source.empty()) {
      mapjson::readTileset(ref, ctx.baseDir, ts, where, ctx.tilesLeft);
    } else {
      std::string path = mapjson::resolvePath(ctx.baseDir, ts.source);
      auto cached = cache.loaded.find(path);
      if (cached != cache.loaded.end()) {
        // The same file again (at another firstgid): a copy, which counts against the budget too.
        auto tiles = static_cast<long long>(cached->second.tiles.size());
        if (tiles > ctx.tilesLeft) {
          where.error("is listed more often than the map's tile budget allows; this entry's tiles are skipped");
        } else {
          ctx.tilesLeft -= tiles;
          int firstGid = ts.firstGid;
          ts = cached->second;
          ts.firstGid = firstGid;
        }
      } else {
        std::string text, problem;
        Json json;
        if (!readFile(path, text, problem)) {
          where.error("cannot be loaded (" + path + "): " + problem);
        } else if (!parseEditorFile(text, mapjson::XmlFile::Tileset, json, problem)) {
          where.error(problem);
        } else {
          std::string dir = std::filesystem::path(path).parent_path().generic_string();
          mapjson::readTileset(json, dir, ts, where, ctx.tilesLeft);
        }
        cache.loaded[path] = ts;
      }
    }
    ctx.map.tilesets.push_back(std::move(ts));
  }
  for (size_t i = 0; i < ctx.map.tilesets.size(); ++i) ctx.tilesetsByGid.push_back(i);
  std::stable_sort(ctx.tilesetsByGid.begin(), ctx.tilesetsByGid.end(), [&](size_t a, size_t b) {
    return ctx.map.tilesets[a].firstGid < ctx.map.tilesets[b].firstGid;
  });
  for (size_t k = 1; k < ctx.tilesetsByGid.size(); ++k) {
    const Tileset& a = ctx.map.tilesets[ctx.tilesetsByGid[k - 1]];
    const Tileset& b = ctx.map.tilesets[ctx.tilesetsByGid[k]];
    if (a.firstGid == b.firstGid)
      mapWhere.error("two tilesets start at firstgid " + std::to_string(a.firstGid) + "; the later one wins");
  }
}

// A layer of the file with what it inherits from its groups.
struct FlatLayer {
  const Json* json;
  mapjson::LayerState state;
};

// Walks the layers depth first in file order. A group adds no entry of its own; it hands its
// combined state down to its children.
void flattenLayers(const Json& list, const mapjson::LayerState& parent, int depth, std::vector<FlatLayer>& out,
                   const Where& where) {
  for (const Json& layer : list) {
    if (!layer.is_object()) {
      where.error("a layer entry is not a JSON object");
      continue;
    }
    if (mapjson::readString(layer, "type", where) != "group") {
      mapjson::LayerState state = parent;
      // The number of layers collected so far is the draw order, so groups take no number. For A,
      // a group of B and C, then D, the orders are 0, 1, 2 and 3.
      state.drawOrder = static_cast<int>(out.size());
      out.push_back({&layer, state});
      continue;
    }
    std::string name = mapjson::readString(layer, "name", where);
    std::string path = parent.groupPath.empty() ? name : parent.groupPath + "/" + name;
    Where at{where.errors, "group '" + path + "'"};
    // The limit bounds the recursion, so a file with extreme nesting cannot exhaust the stack.
    // Groups at depth 0 to 31 are entered.
    if (depth >= kMaxGroupDepth) {
      at.error("groups are nested too deeply; its layers are skipped");
      continue;
    }
    mapjson::LayerState state = parent;
    state.groupPath = path;
    state.visible = parent.visible && mapjson::readBool(layer, "visible", true, at);
    state.opacity = parent.opacity * clamp01(mapjson::readFloat(layer, "opacity", 1, at));
    Color tint = mapjson::readColor(layer, "tintcolor", Color::white(), at);
    state.tint = {parent.tint.r * tint.r, parent.tint.g * tint.g, parent.tint.b * tint.b, parent.tint.a * tint.a};
    state.offsetPixels += Vec2{mapjson::readFloat(layer, "offsetx", 0, at), mapjson::readFloat(layer, "offsety", 0, at)};
    state.parallax = {parent.parallax.x * mapjson::readFloat(layer, "parallaxx", 1, at),
                      parent.parallax.y * mapjson::readFloat(layer, "parallaxy", 1, at)};
    if (const Json* children = mapjson::readArray(layer, "layers", at))
      flattenLayers(*children, state, depth + 1, out, where);
  }
}

// Infinite maps have no fixed size: their extent is what their tile layers' chunks cover.
void measureInfiniteMap(const std::vector<FlatLayer>& layers, MapContext& ctx) {
  bool any = false;
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const FlatLayer& l : layers) {
    long long x0, y0, x1, y1;
    if (!mapjson::chunkBounds(*l.json, x0, y0, x1, y1)) continue;
    if (!any) minX = x0, minY = y0, maxX = x1, maxY = y1;
    minX = std::min(minX, x0), minY = std::min(minY, y0), maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    any = true;
  }
  if (!any) return;
  ctx.originX = minX;
  ctx.bottomY = maxY;
  ctx.map.width = static_cast<int>(std::min<long long>(maxX - minX, INT32_MAX));
  ctx.map.height = static_cast<int>(std::min<long long>(maxY - minY, INT32_MAX));
}

void readMap(const Json& root, MapContext& ctx, const MapLoadOptions& options) {
  MapData& map = ctx.map;
  Where where{ctx.errors, ""};
  if (!root.is_object()) {
    where.error("the file is not a JSON object, so not a map");
    return;
  }
  std::string type = mapjson::readString(root, "type", where);
  if (!type.empty() && type != "map") where.error("is a '" + clipped(type) + "' file, not a map");

  map.orientation = mapjson::readString(root, "orientation", where);
  if (map.orientation.empty()) map.orientation = "orthogonal";
  bool orthogonal = map.orientation == "orthogonal";
  if (!orthogonal)
    where.error("is " + map.orientation + "; only orthogonal maps are supported (no collision shapes were built)");

  map.width = mapjson::readInt(root, "width", 0, where, 0, kMaxMapSide);
  map.height = mapjson::readInt(root, "height", 0, where, 0, kMaxMapSide);
  map.tileWidth = mapjson::readInt(root, "tilewidth", 0, where, 0, kMaxMapSide);
  map.tileHeight = mapjson::readInt(root, "tileheight", 0, where, 0, kMaxMapSide);
  if (map.tileWidth <= 0 || map.tileHeight <= 0) {
    where.error("has no valid tilewidth and tileheight; positions are read as if a tile were one pixel");
    map.tileWidth = std::max(map.tileWidth, 1);
    map.tileHeight = std::max(map.tileHeight, 1);
  }
  ctx.tileWidth = static_cast<float>(map.tileWidth);
  ctx.tileHeight = static_cast<float>(map.tileHeight);
  ctx.bottomY = map.height;
  map.infinite = mapjson::readBool(root, "infinite", false, where);
  if (!map.infinite && (map.width <= 0 || map.height <= 0)) where.error("has no valid width and height");
  std::string background = mapjson::readString(root, "backgroundcolor", where);
  if (!background.empty()) {
    if (mapjson::parseColor(background, map.backgroundColor)) map.hasBackgroundColor = true;
    else where.error("'backgroundcolor' is '" + clipped(background) + "', not a colour like #RRGGBB or #AARRGGBB");
  }
  mapjson::readProperties(root, map.properties, where);

  readTilesets(root, ctx, where);

  std::vector<FlatLayer> layers;
  if (const Json* list = mapjson::readArray(root, "layers", where)) flattenLayers(*list, {}, 0, layers, where);
  if (map.infinite) measureInfiniteMap(layers, ctx);
  map.parallaxOrigin = ctx.toWorld({mapjson::readFloat(root, "parallaxoriginx", 0, where),
                                    mapjson::readFloat(root, "parallaxoriginy", 0, where)});
  for (const FlatLayer& l : layers) {
    std::string layerType = mapjson::readString(*l.json, "type", where);
    if (layerType == "tilelayer") mapjson::readTileLayer(*l.json, l.state, ctx);
    else if (layerType == "objectgroup") mapjson::readObjectLayer(*l.json, l.state, ctx);
    else if (layerType == "imagelayer") mapjson::readImageLayer(*l.json, l.state, ctx);
    else where.error("layer '" + mapjson::readString(*l.json, "name", where) + "' has unknown type '" + layerType + "'");
  }

  if (orthogonal && options.buildColliders) buildColliders(map, options, ctx.errors);
}

}  // namespace

namespace mapjson {

const ObjectTemplate& loadObjectTemplate(MapContext& ctx, const std::string& written, const Where& where) {
  std::string path = resolvePath(ctx.baseDir, written);
  auto [it, added] = ctx.templates.try_emplace(path);
  ObjectTemplate& t = it->second;
  if (!added) return t;
  Where at = where.at("template '" + written + "'");
  std::string text, problem;
  Json json;
  if (!readFile(path, text, problem)) {
    at.error("cannot be loaded (" + path + "): " + problem);
    return t;
  }
  if (!parseEditorFile(text, XmlFile::Template, json, problem)) {
    at.error(problem);
    return t;
  }
  const Json* object = json.is_object() ? readObject(json, "object", at) : nullptr;
  if (!object) {
    at.error("holds no object");
    return t;
  }
  t.object = *object;
  t.valueCount = mapjson::countJsonValues(t.object);
  if (auto props = t.object.find("properties"); props != t.object.end() && props->is_array())
    t.propertyCount = static_cast<long long>(props->size());
  if (const Json* ts = readObject(json, "tileset", at)) {
    std::string dir = std::filesystem::path(path).parent_path().generic_string();
    t.tilesetPath = resolvePath(dir, readString(*ts, "source", at));
    t.tilesetFirstGid = readInt(*ts, "firstgid", 1, at, 1);
  }
  t.ok = true;
  return t;
}

}  // namespace mapjson

MapData MapLoader::loadFromString(std::string_view json, const std::string& pathForErrors,
                                  const std::string& baseDirForTilesets, const MapLoadOptions& options) {
  MapData map;
  map.path = pathForErrors;
  // The list writes into map.errors and the context works on map directly, so whatever was read
  // before an exception is still returned along with its errors.
  ErrorList errors(pathForErrors, map.errors);
  try {
    Json root;
    std::string problem;
    if (!parseEditorFile(json, mapjson::XmlFile::Map, root, problem)) {
      errors.add("", problem);
      return map;
    }
    MapContext ctx{map, errors, baseDirForTilesets};
    readMap(root, ctx, options);
  } catch (const std::exception& e) {
    // Only memory exhaustion or a slip in the loader itself gets here; the game goes on without the map.
    errors.add("", std::string("could not be loaded: ") + e.what());
  }
  return map;
}

MapData MapLoader::load(const std::string& path, const MapLoadOptions& options) {
  std::string text, problem;
  if (!readFile(path, text, problem)) {
    MapData map;
    map.path = path;
    ErrorList(path, map.errors).add("", "cannot be loaded: " + problem);
    return map;
  }
  // The map's own folder becomes the base for the relative paths of its tilesets, templates and
  // images.
  std::string dir = std::filesystem::path(path).parent_path().generic_string();
  return loadFromString(text, path, dir, options);
}

}  // namespace host
