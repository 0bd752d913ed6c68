// Reading the map's tile, object and image layers into world-space data.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/level/Decompress.h"
#include "host/core/Log.h"
#include "host/level/MapContext.h"
#include "host/level/TilesetParser.h"

namespace host::mapjson {

namespace {

// The three top bits of a stored tile number say how the tile is turned and the low 28 bits say
// which tile it is, so 0x80000005 is tile 5 flipped horizontally. Mask the number with kGidMask
// before comparing it with a tileset's first number.
constexpr std::uint32_t kFlipH = 0x80000000u;
constexpr std::uint32_t kFlipV = 0x40000000u;
constexpr std::uint32_t kFlipD = 0x20000000u;
// Also cleared: the hexagonal 120° turn bit, which means nothing on an orthogonal map.
constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;
// These limits keep later arithmetic in range. Two sides of 65536 multiply to 2^32, which
// overflows an int but fits the long long used for cell counts, and a chunk coordinate plus a
// chunk side stays near 2^24, well inside an int.
constexpr int kMaxLayerSide = 1 << 16;
constexpr int kMaxChunkCoordinate = 1 << 24;

std::string layerPlace(const Json& json, const LayerState& state) {
  std::string name = json.is_object() && json.contains("name") && json["name"].is_string()
                         ? json["name"].get<std::string>()
                         : std::string();
  if (!state.groupPath.empty()) name = state.groupPath + "/" + name;
  return "layer '" + clipped(name) + "'";
}

// Returns the layer's total offset in editor pixels, for placing its content.
Vec2 readCommon(const Json& json, const LayerState& state, MapContext& ctx, MapLayer& out, const Where& where) {
  out.id = readInt(json, "id", 0, where);
  out.name = readString(json, "name", where);
  out.groupPath = state.groupPath;
  out.drawOrder = state.drawOrder;
  out.visible = state.visible && readBool(json, "visible", true, where);
  out.opacity = state.opacity * clamp01(readFloat(json, "opacity", 1, where));
  Color tint = readColor(json, "tintcolor", Color::white(), where);
  out.tint = {state.tint.r * tint.r, state.tint.g * tint.g, state.tint.b * tint.b, state.tint.a * tint.a};
  Vec2 offsetPixels = state.offsetPixels + Vec2{readFloat(json, "offsetx", 0, where), readFloat(json, "offsety", 0, where)};
  out.offset = ctx.toWorldVector(offsetPixels);
  out.parallax = {state.parallax.x * readFloat(json, "parallaxx", 1, where),
                  state.parallax.y * readFloat(json, "parallaxy", 1, where)};
  if (chargeOwnProperties(json, ctx, where)) readProperties(json, out.properties, where);
  return offsetPixels;
}

// Each character adds six bits, and a byte is taken from the top as soon as eight are waiting. For
// "AQAAAA==" the first two characters give 000000 010000, whose top eight bits are the byte 1, and
// the whole text gives 1, 0, 0, 0. Leftover bits at the end are dropped. Bytes are appended to
// out, so callers pass an empty vector.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  unsigned bits = 0;
  int count = 0;
  bool padding = false;
  for (char c : text) {
    // Spaces and line breaks are skipped, so text that is indented or wrapped over several lines
    // still decodes.
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int v = value(c);
    // Once a '=' has been seen, another data character makes the text invalid, which catches two
    // encoded pieces run together.
    if (v < 0 || padding) return false;
    // At most six bits are waiting when a character arrives, so keeping 24 loses nothing that is
    // still needed and stops old bits from piling up.
    bits = ((bits << 6) | static_cast<unsigned>(v)) & 0xFFFFFFu;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<unsigned char>((bits >> count) & 0xFFu));
    }
  }
  return true;
}

// The stored tile numbers of a layer or chunk, exactly `expected` of them.
bool decodeTileData(const Json& data, const std::string& encoding, const std::string& compression, size_t expected,
                    std::vector<std::uint32_t>& out, const Where& where) {
  out.clear();
  if (data.is_array()) {
    bool badValue = false;
    out.reserve(std::min(expected, data.size()));
    for (const Json& v : data) {
      if (v.is_number_unsigned() && v.get<unsigned long long>() <= 0xFFFFFFFFull) {
        out.push_back(static_cast<std::uint32_t>(v.get<unsigned long long>()));
      } else {
        badValue = true;
        out.push_back(0);
      }
    }
    if (badValue) where.error("tile data holds values that are not tile numbers; those cells are left empty");
  } else if (data.is_string()) {
    if (encoding != "base64") {
      where.error("tile data is text but the encoding is '" + clipped(encoding) + "', not 'base64'");
      return false;
    }
    std::vector<unsigned char> bytes;
    if (!decodeBase64(data.get<std::string>(), bytes)) {
      where.error("tile data is not valid Base64");
      return false;
    }
    if (!compression.empty()) {
      if (expected > static_cast<size_t>(kMaxLayerCells)) {
        where.error("compressed tile data claims more cells than a layer may have");
        return false;
      }
      std::vector<unsigned char> packed;
      packed.swap(bytes);
      std::string problem;
      if (!decompressTileBytes(packed, compression, expected * 4, bytes, problem)) {
        where.error("tile data compressed with '" + compression + "' cannot be read: " + problem);
        return false;
      }
    }
    if (bytes.size() % 4 != 0) {
      where.error("Base64 tile data is not a whole number of 4-byte tiles");
      return false;
    }
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      out.push_back(static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                    static_cast<std::uint32_t>(bytes[i + 2]) << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24);
  } else {
    where.error("tile data should be a list of tile numbers or Base64 text");
    return false;
  }
  if (out.size() != expected) {
    where.error("has " + std::to_string(out.size()) + " tiles of data where " + std::to_string(expected) +
                " were expected");
    return false;
  }
  return true;
}

// Counts the cells whose tile number belongs to no tileset, to report them once per layer.
struct BadCells {
  long long count = 0;
  std::uint32_t firstGid = 0;
  long long firstX = 0, firstY = 0;
};

// Stores editor cell (ex, ey) (y down) of the chunk or layer at (gridX, gridY) of layer cells.
void placeCells(const std::vector<std::uint32_t>& gids, long long editorX0, long long editorY0, int width, int height,
                TileLayer& layer, long long layerEditorX0, long long layerEditorY0, const MapContext& ctx, BadCells& bad) {
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // The data runs row by row from the top left, so in a block 16 wide, row 2 and column 3 is
      // entry 35. The cast makes the multiplication happen in size_t.
      std::uint32_t raw = gids[static_cast<size_t>(row) * width + col];
      // An empty entry leaves the target cell as it is, so where chunks overlap, a later chunk's
      // tiles replace earlier ones but its gaps do not erase them.
      if (raw == 0) continue;
      TileRef ref;
      MapContext::Gid result = ctx.resolveGid(raw, ref);
      long long ex = editorX0 + col, ey = editorY0 + row;
      if (result == MapContext::Gid::Bad) {
        // The counter is tested before it goes up, so the details are taken from the first bad
        // cell and later ones just add to the count.
        if (bad.count++ == 0) bad.firstGid = raw & kGidMask, bad.firstX = ex, bad.firstY = ey;
        continue;
      }
      if (result == MapContext::Gid::Empty) continue;
      long long x = ex - layerEditorX0;
      // The editor counts rows downwards and the layer's cells are stored from the bottom up. In a
      // layer 32 high that starts at editor row -16, row -16 lands on y = 31 and row 15 on y = 0.
      long long y = layer.height - 1 - (ey - layerEditorY0);  // rows counted from the bottom
      if (x < 0 || y < 0 || x >= layer.width || y >= layer.height) continue;
      layer.cells[static_cast<size_t>(y * layer.width + x)] = ref;
    }
  }
}

void reportBadCells(const BadCells& bad, const Where& where) {
  if (bad.count == 0) return;
  std::string what = "tile " + std::to_string(bad.firstGid) + " at cell (" + std::to_string(bad.firstX) + ", " +
                     std::to_string(bad.firstY) + ") is not in any tileset";
  if (bad.count > 1) what += " (and " + std::to_string(bad.count - 1) + " more such cells)";
  where.error(what + "; those cells are left empty");
}

// Both limits are tested before anything is changed, so a refused layer keeps its size and cells
// as they were and uses none of the map's shared budget. The sizes are long long so that the
// product can be compared before it is narrowed.
bool allocateCells(TileLayer& layer, long long width, long long height, MapContext& ctx, const Where& where) {
  if (width < 0 || height < 0 || width * height > kMaxLayerCells) {
    where.error("is " + std::to_string(width) + "x" + std::to_string(height) + " cells, more than the " +
                std::to_string(kMaxLayerCells) + " a layer may have");
    return false;
  }
  if (ctx.cellsAllocated + width * height > kMaxMapCells) {
    where.error("makes the map's layers together larger than " + std::to_string(kMaxMapCells) + " cells; it is left empty");
    return false;
  }
  ctx.cellsAllocated += width * height;
  layer.width = static_cast<int>(width);
  layer.height = static_cast<int>(height);
  layer.cells.assign(static_cast<size_t>(width * height), TileRef{});
  return true;
}

// A chunk's place and size, all whole numbers in range; false for anything else.
bool chunkRect(const Json& c, long long& x, long long& y, long long& w, long long& h) {
  // Each field is range-checked before it is stored, and && stops at the first one that fails. The
  // outputs may then be partly written, so they must not be used after false. A width or height of
  // 0 fails as well, which means an accepted chunk covers at least one cell.
  auto num = [&](const char* key, long long lo, long long hi, long long& out) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer()) return false;
    long long v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
  };
  return c.is_object() && num("x", -kMaxChunkCoordinate, kMaxChunkCoordinate, x) &&
         num("y", -kMaxChunkCoordinate, kMaxChunkCoordinate, y) && num("width", 1, kMaxLayerSide, w) &&
         num("height", 1, kMaxLayerSide, h);
}

void readChunks(const Json& json, const Json& chunks, const std::string& encoding, const std::string& compression,
                TileLayer& layer, MapContext& ctx,
                const Where& where) {
  long long minX, minY, maxX, maxY;
  if (!chunkBounds(json, minX, minY, maxX, maxY)) return;
  if (!allocateCells(layer, maxX - minX, maxY - minY, ctx, where)) return;
  layer.originX = static_cast<int>(minX - ctx.originX);
  layer.originY = static_cast<int>(ctx.bottomY - maxY);
  BadCells bad;
  std::vector<std::uint32_t> gids;
  for (const Json& chunk : chunks) {
    long long cx, cy, cw, ch;
    if (!chunkRect(chunk, cx, cy, cw, ch)) {
      where.error("a chunk has no valid x, y, width and height; it was skipped");
      continue;
    }
    Where at = where.at("chunk (" + std::to_string(cx) + ", " + std::to_string(cy) + ")");
    auto data = chunk.find("data");
    if (data == chunk.end()) {
      at.error("has no tile data");
      continue;
    }
    if (cw * ch > kMaxLayerCells) continue;  // the layer as a whole was already refused as too large
    if (!ctx.budget.takeDecodedCells(cw * ch, at)) break;
    if (!decodeTileData(*data, encoding, compression, static_cast<size_t>(cw) * ch, gids, at)) continue;
    if (!ctx.budget.takeFilledCells(gids, at)) break;
    placeCells(gids, cx, cy, static_cast<int>(cw), static_cast<int>(ch), layer, minX, minY, ctx, bad);
  }
  reportBadCells(bad, where);
}

}  // namespace

// Turns a stored number into a tileset index, a local tile id and flips. With tilesets starting at
// 1 and 101, 0x80000096 is number 150 and gives local tile 49 of the second one, flipped
// horizontally. The out value is written for Gid::Tile alone.
MapContext::Gid MapContext::resolveGid(std::uint32_t raw, TileRef& out) const {
  std::uint32_t gid = raw & kGidMask;
  if (gid == 0) return Gid::Empty;
  // The tileset with the largest first gid not above this one owns it.
  const Tileset* owner = nullptr;
  size_t ownerIndex = 0;
  // Stopping early works because tilesetsByGid is sorted by first number. When two tilesets share
  // a first number, the later one in that order replaces the earlier one as owner.
  for (size_t index : tilesetsByGid) {
    const Tileset& ts = map.tilesets[index];
    if (static_cast<std::uint32_t>(ts.firstGid) > gid) break;
    owner = &ts;
    ownerIndex = index;
  }
  if (!owner) return Gid::Bad;
  int local = static_cast<int>(gid - static_cast<std::uint32_t>(owner->firstGid));
  // This has to come before the tile lookup. Cells of a tileset that did not load count as empty,
  // so they do not each add to the bad cell count.
  if (!owner->loaded) return Gid::Empty;
  // A number past the owner's last tile, or in a gap before the next tileset, ends here.
  if (!owner->tile(local)) return Gid::Bad;
  out.tileset = static_cast<int>(ownerIndex);
  out.tileId = local;
  out.flipH = (raw & kFlipH) != 0;
  out.flipV = (raw & kFlipV) != 0;
  out.flipD = (raw & kFlipD) != 0;
  return Gid::Tile;
}

// The rectangle around the valid chunks, with maxX and maxY one past the last cell. Chunks 16 wide
// at x = -16 and x = 16 give -16 to 32, so 48 columns including the gap. The outputs are left
// untouched when the result is false. Map measuring and layer reading both use this function, so
// they agree on which chunks count.
bool chunkBounds(const Json& layer, long long& minX, long long& minY, long long& maxX, long long& maxY) {
  auto chunks = layer.find("chunks");
  if (chunks == layer.end() || !chunks->is_array()) return false;
  bool any = false;
  for (const Json& c : *chunks) {
    long long x, y, w, h;
    if (!chunkRect(c, x, y, w, h)) continue;
    // The first valid chunk sets the starting values, since the caller's variables may be
    // uninitialised and a start at 0 would wrongly pull the origin into the bounds.
    if (!any) minX = x, minY = y, maxX = x + w, maxY = y + h;
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x + w), maxY = std::max(maxY, y + h);
    any = true;
  }
  return any;
}

void readTileLayer(const Json& json, const LayerState& state, MapContext& ctx) {
  Where where{ctx.errors, layerPlace(json, state)};
  TileLayer layer;
  readCommon(json, state, ctx, layer, where);
  std::string encoding = readString(json, "encoding", where);
  std::string compression = readString(json, "compression", where);
  if (!encoding.empty() && encoding != "csv" && encoding != "base64")
    where.error("unknown tile data encoding '" + encoding + "'");

  auto chunks = json.find("chunks");
  bool chunked = chunks != json.end() && chunks->is_array();
  if (chunked) {
    readChunks(json, *chunks, encoding, compression, layer, ctx, where);
  } else {
    int width = readInt(json, "width", 0, where, 0, kMaxLayerSide);
    int height = readInt(json, "height", 0, where, 0, kMaxLayerSide);
    long long cells = static_cast<long long>(width) * height;
    auto data = json.find("data");
    std::vector<std::uint32_t> gids;
    // The data is checked before the grid is made, so a damaged size cannot claim memory.
    if (data == json.end()) {
      where.error("has no tile data");
    } else if (cells > kMaxLayerCells) {
      where.error("is " + std::to_string(width) + "x" + std::to_string(height) + " cells, more than the " +
                  std::to_string(kMaxLayerCells) + " a layer may have");
    } else if (roomForCells(ctx, cells, where) && ctx.budget.takeDecodedCells(cells, where) &&
               decodeTileData(*data, encoding, compression, static_cast<size_t>(cells), gids, where) &&
               ctx.budget.takeFilledCells(gids, where) && allocateCells(layer, width, height, ctx, where)) {
      // Finite layers start at the editor's top-left cell.
      layer.originX = static_cast<int>(-ctx.originX);
      layer.originY = static_cast<int>(ctx.bottomY - height);
      BadCells bad;
      placeCells(gids, 0, 0, width, height, layer, 0, 0, ctx, bad);
      reportBadCells(bad, where);
    }
  }
  ctx.map.tileLayers.push_back(std::move(layer));
}

namespace {

// Where a tile object's (x, y) sits on its picture, as the top-left corner relative to it, in pixels.
Vec2 tileAnchorTopLeft(const std::string& alignment, float w, float h) {
  if (alignment == "topleft") return {0, 0};
  if (alignment == "top") return {-w / 2, 0};
  if (alignment == "topright") return {-w, 0};
  if (alignment == "left") return {0, -h / 2};
  if (alignment == "center") return {-w / 2, -h / 2};
  if (alignment == "right") return {-w, -h / 2};
  // For a picture 32 wide and 48 high, "bottom" gives (-16, -48): the object's point is the middle
  // of the lower edge, so the top left corner is half a width to the left and a full height up.
  if (alignment == "bottom") return {-w / 2, -h};
  if (alignment == "bottomright") return {-w, -h};
  return {0, -h};  // "bottomleft", and "unspecified" on orthogonal maps
}


void readPoints(const Json& list, Vec2 pivotPixels, float rotation, MapContext& ctx, std::vector<Vec2>& out,
                const Where& where) {
  if (!ctx.budget.takePoints(static_cast<long long>(list.size()), where)) return;
  out.reserve(list.size());
  for (const Json& p : list) {
    if (!p.is_object()) {
      where.error("a point should be a JSON object with x and y");
      continue;
    }
    Vec2 local{readFloat(p, "x", 0, where), readFloat(p, "y", 0, where)};
    out.push_back(ctx.toWorld(pivotPixels + rotatePixels(local, rotation)));
  }
}

// An object made from a template: the template's object with the instance's own fields over it.
// Properties are merged by name (the instance's win). A tile number that comes from the template
// counts in the template's own tileset and is moved to where the map lists that tileset.
bool applyTemplate(const Json& instance, MapContext& ctx, Json& merged, const Where& where) {
  const ObjectTemplate& t = loadObjectTemplate(ctx, readString(instance, "template", where), where);
  if (!t.ok || !chargeTemplate(t, ctx, where)) return false;
  merged = t.object;
  if (!merged.is_object()) merged = Json::object();
  bool gidFromTemplate = merged.contains("gid") && !instance.contains("gid");
  for (auto it = instance.begin(); it != instance.end(); ++it) {
    if (it.key() == "template") continue;
    if (it.key() == "properties" && merged.contains("properties") && merged["properties"].is_array() &&
        it.value().is_array()) {
      Json& list = merged["properties"];
      for (const Json& p : it.value()) {
        auto same = std::find_if(list.begin(), list.end(), [&](const Json& q) {
          return q.is_object() && p.is_object() && q.value("name", Json()) == p.value("name", Json());
        });
        if (same != list.end()) *same = p;
        else list.push_back(p);
      }
      continue;
    }
    merged[it.key()] = it.value();
  }
  if (gidFromTemplate && merged["gid"].is_number_unsigned()) {
    auto raw = merged["gid"].get<unsigned long long>();
    if (t.tilesetPath.empty() || raw > 0xFFFFFFFFull) {
      where.error("its template's tile has no tileset");
      merged.erase("gid");
      return true;
    }
    const Tileset* target = nullptr;
    for (const Tileset& ts : ctx.map.tilesets)
      if (!ts.source.empty() && resolvePath(ctx.baseDir, ts.source) == t.tilesetPath) target = &ts;
    if (!target) {
      where.error("its template's tileset '" + t.tilesetPath + "' is not one of the map's tilesets");
      merged.erase("gid");
      return true;
    }
    auto gid = static_cast<std::uint32_t>(raw);
    long long local = static_cast<long long>(gid & kGidMask) - t.tilesetFirstGid;
    merged["gid"] = (gid & ~kGidMask) | static_cast<std::uint32_t>(target->firstGid + std::max(0ll, local));
  }
  return true;
}

// The prefab an object names: Tiled 1.8 saves it as the object's "type", later versions as its
// "class". An object with both was edited in both; the "type" wins, and the map is warned about
// once (a map saved back and forth may have it on every object).
void readObjectType(const Json& o, MapContext& ctx, MapObject& obj, const Where& where) {
  obj.type = readString(o, "type", where);
  std::string className = readString(o, "class", where);
  if (obj.type.empty()) {
    obj.type = std::move(className);
  } else if (o.contains("class") && !ctx.warnedTypeAndClass) {
    ctx.warnedTypeAndClass = true;
    Log::warning(ctx.map.path + ": object " + std::to_string(obj.id) + " has both a type ('" + obj.type +
                 "') and a class ('" + className + "'); the type is used (other objects doing the same are not named)");
  }
}

void readObject(const Json& written, const Vec2 offsetPixels, MapContext& ctx, MapObject& obj, const Where& layerWhere) {
  obj.id = readInt(written, "id", 0, layerWhere);
  Where where = layerWhere.at("object " + std::to_string(obj.id));
  Json merged;
  const bool templated = written.contains("template") && applyTemplate(written, ctx, merged, where);
  const Json& o = templated ? merged : written;
  obj.name = readString(o, "name", where);
  readObjectType(o, ctx, obj, where);
  obj.visible = readBool(o, "visible", true, where);
  float rotation = readFloat(o, "rotation", 0, where);
  obj.rotation = rotation == 0 ? 0 : -rotation;
  float w = readFloat(o, "width", 0, where), h = readFloat(o, "height", 0, where);
  Vec2 pivot = offsetPixels + Vec2{readFloat(o, "x", 0, where), readFloat(o, "y", 0, where)};

  Vec2 topLeft;  // relative to the pivot, pixels
  if (o.contains("gid")) {
    obj.shape = ObjectShape::Tile;
    long long raw = -1;
    auto g = o.find("gid");
    if (g->is_number_unsigned() && g->get<unsigned long long>() <= 0xFFFFFFFFull) raw = g->get<long long>();
    TileRef ref;
    MapContext::Gid result = raw < 0 ? MapContext::Gid::Bad : ctx.resolveGid(static_cast<std::uint32_t>(raw), ref);
    if (result == MapContext::Gid::Bad) {
      where.error("tile " + (raw < 0 ? std::string("number") : std::to_string(raw & kGidMask)) + " is not in any tileset");
    } else if (result == MapContext::Gid::Tile) {
      obj.tile = ref;
      const Tileset& ts = ctx.map.tilesets[static_cast<size_t>(ref.tileset)];
      topLeft = tileAnchorTopLeft(ts.objectAlignment, w, h);
      if (const TileInfo* info = ts.tile(ref.tileId)) {
        if (obj.type.empty()) obj.type = info->type;
        if (ctx.budget.takeProperties(static_cast<long long>(info->properties.size()), where))
          obj.properties = info->properties;
      }
    } else {
      topLeft = tileAnchorTopLeft("", w, h);
    }
  } else if (readBool(o, "point", false, where)) {
    obj.shape = ObjectShape::Point;
  } else if (readBool(o, "ellipse", false, where)) {
    obj.shape = ObjectShape::Ellipse;
  } else if (const Json* pts = readArray(o, "polygon", where)) {
    obj.shape = ObjectShape::Polygon;
    readPoints(*pts, pivot, rotation, ctx, obj.points, where);
  } else if (const Json* line = readArray(o, "polyline", where)) {
    obj.shape = ObjectShape::Polyline;
    readPoints(*line, pivot, rotation, ctx, obj.points, where);
  } else if (const Json* text = readObject(o, "text", where)) {
    obj.shape = ObjectShape::Text;
    obj.text = readString(*text, "text", where);
  }
  if (w < 0 || h < 0) where.error("has a negative size");
  obj.size = {std::fabs(w) / ctx.tileWidth, std::fabs(h) / ctx.tileWidth};
  obj.position = ctx.toWorld(pivot + rotatePixels(topLeft + Vec2{0, h}, rotation));
  obj.center = ctx.toWorld(pivot + rotatePixels(topLeft + Vec2{w / 2, h / 2}, rotation));
  if (obj.shape == ObjectShape::Point) obj.size = {};
  // A template's properties were charged with the template; the instance pays for its own.
  if (chargeOwnProperties(written, ctx, where)) readProperties(o, obj.properties, where);
}

}  // namespace

void readObjectLayer(const Json& json, const LayerState& state, MapContext& ctx) {
  Where where{ctx.errors, layerPlace(json, state)};
  ObjectLayer layer;
  Vec2 offsetPixels = readCommon(json, state, ctx, layer, where);
  if (const Json* objects = readArray(json, "objects", where)) {
    layer.objects.reserve(std::min<size_t>(objects->size(), static_cast<size_t>(ctx.budget.objectsLeft)));
    for (const Json& o : *objects) {
      if (!o.is_object()) {
        where.error("an object entry is not a JSON object");
        continue;
      }
      if (!ctx.budget.takeObject(where)) break;
      MapObject obj;
      readObject(o, offsetPixels, ctx, obj, where);
      layer.objects.push_back(std::move(obj));
    }
  }
  ctx.map.objectLayers.push_back(std::move(layer));
}

void readImageLayer(const Json& json, const LayerState& state, MapContext& ctx) {
  Where where{ctx.errors, layerPlace(json, state)};
  ImageLayer layer;
  readCommon(json, state, ctx, layer, where);
  // The path and the repeat flags are recorded here, and the picture itself is not opened.
  layer.image = resolvePath(ctx.baseDir, readString(json, "image", where));
  layer.repeatX = readBool(json, "repeatx", false, where);
  layer.repeatY = readBool(json, "repeaty", false, where);
  ctx.map.imageLayers.push_back(std::move(layer));
}

}  // namespace host::mapjson
