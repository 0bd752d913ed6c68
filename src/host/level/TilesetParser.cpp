#include "host/level/TilesetParser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "host/level/ImageSize.h"
#include "host/level/PolygonTools.h"

namespace host::mapjson {

// Works on the text of the path only, without looking at the disk: "../img/a.png" with base
// "maps/world" becomes "maps/img/a.png". An empty path stays empty instead of turning into the
// base folder, since callers test for empty to detect a missing image.
std::string resolvePath(const std::string& baseDir, const std::string& written) {
  if (written.empty()) return {};
  std::filesystem::path p(written);
  if (p.is_absolute() || baseDir.empty()) return p.lexically_normal().generic_string();
  return (std::filesystem::path(baseDir) / p).lexically_normal().generic_string();
}

namespace {


// Collision outlines in pixels: points closer than this are one point, and a point this near
// the line through its neighbours adds nothing.
constexpr float kPixelWeld = 0.01f;
constexpr float kPixelFlat = 0.01f;
constexpr float kRoundTolerance = 1e-3f;  // pixels between width and height of a "round" ellipse
// Limits both a tileset's tile count (65536) and its tile ids (up to 65535).
constexpr int kMaxTiles = 1 << 16;

// A four-point outline that happens to be an upright rectangle (a box turned by a multiple of 90°).
bool asUprightBox(const polygon::Points& pts, Rect& out) {
  if (pts.size() != 4) return false;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Vec2& p : pts) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // A point has to lie on a vertical and on a horizontal side of the bounding box, which means on
  // a corner. A diamond fails here because its points touch only one side each.
  for (const Vec2& p : pts) {
    bool onX = std::fabs(p.x - minX) < kPixelWeld || std::fabs(p.x - maxX) < kPixelWeld;
    bool onY = std::fabs(p.y - minY) < kPixelWeld || std::fabs(p.y - maxY) < kPixelWeld;
    if (!onX || !onY) return false;
  }
  // The corners must also follow each other round the box: four box corners in bow-tie order
  // cross themselves, and are left to the polygon check, which refuses them.
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 &a = pts[i], &b = pts[(i + 1) % 4];
    bool sameX = std::fabs(a.x - b.x) < kPixelWeld, sameY = std::fabs(a.y - b.y) < kPixelWeld;
    // Consecutive corners of a box share exactly one coordinate. Sharing neither is a diagonal
    // step, and sharing both is a repeated point.
    if (sameX == sameY) return false;
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

// Stores an outline in its simplest form: one Box if it is upright, otherwise one Polygon per
// convex piece. A refused outline is reported and adds nothing to the tile.
void addOutline(polygon::Points pts, TileInfo& tile, const Where& where) {
  Rect box;
  if (asUprightBox(pts, box)) {
    tile.colliders.push_back({ColliderKind::Box, box, {}, {}, 0});
    return;
  }
  std::vector<polygon::Points> pieces;
  // convexPieces would refuse this size as well, but only with a plain false; testing here gives
  // the designer the real reason.
  if (pts.size() > polygon::kMaxOutlinePoints) {
    where.error("collision polygon has more than " + std::to_string(polygon::kMaxOutlinePoints) + " points");
    return;
  }
  if (!polygon::convexPieces(std::move(pts), polygon::kMaxPieceVertices, kPixelWeld, kPixelFlat, pieces)) {
    where.error("collision polygon is flat, too small or crosses itself; it was left out");
    return;
  }
  for (auto& piece : pieces) tile.colliders.push_back({ColliderKind::Polygon, {}, std::move(piece), {}, 0});
}

// Points are written relative to the shape's origin, so they are rotated about it first and
// shifted afterwards. On a bad point it returns false with the earlier points still in `out`, and
// the callers then drop the whole shape.
bool readPointList(const Json& list, Vec2 origin, float rotation, polygon::Points& out, const Where& where) {
  for (const Json& p : list) {
    if (!p.is_object() || !p.contains("x") || !p.contains("y")) {
      where.error("a point should be a JSON object with x and y");
      return false;
    }
    Vec2 local{readFloat(p, "x", 0, where), readFloat(p, "y", 0, where)};
    out.push_back(origin + rotatePixels(local, rotation));
  }
  return true;
}

void readTileColliders(const Json& group, TileInfo& tile, const Where& where) {
  const Json* objects = readArray(group, "objects", where);
  if (!objects) return;
  for (const Json& o : *objects) {
    if (!o.is_object()) {
      where.error("a collision shape is not a JSON object");
      continue;
    }
    Where at = where.at("collision shape " + std::to_string(readInt(o, "id", 0, where)));
    Vec2 origin{readFloat(o, "x", 0, at), readFloat(o, "y", 0, at)};
    float w = readFloat(o, "width", 0, at), h = readFloat(o, "height", 0, at);
    float rotation = readFloat(o, "rotation", 0, at);
    // Must come before the size check, which would otherwise report a point object of zero size as
    // an error.
    if (readBool(o, "point", false, at) || o.contains("text")) continue;  // not an area
    // Polygons and polylines are tested before the size because their extent comes from their
    // points, not from width and height.
    if (const Json* pts = readArray(o, "polygon", at)) {
      polygon::Points outline;
      if (readPointList(*pts, origin, rotation, outline, at)) addOutline(std::move(outline), tile, at);
    } else if (const Json* line = readArray(o, "polyline", at)) {
      polygon::Points chain;
      if (!readPointList(*line, origin, rotation, chain, at)) continue;
      // Only neighbours in the chain are compared, so a last point that returns to the first one
      // is kept.
      chain.erase(std::unique(chain.begin(), chain.end(),
                              [](Vec2 a, Vec2 b) { return Vec2::distance(a, b) < kPixelWeld; }),
                  chain.end());
      if (chain.size() < 2) at.error("collision polyline needs two distinct points");
      else tile.colliders.push_back({ColliderKind::Chain, {}, std::move(chain), {}, 0});
    } else if (w <= 0 || h <= 0) {
      at.error("collision shape has no size");
    } else if (readBool(o, "ellipse", false, at)) {
      // The shape turns about its origin, the corner at x and y, so the centre moves with the
      // rotation. Unrotated, a 32 by 16 ellipse at (10, 20) has its centre at (26, 28).
      Vec2 center = origin + rotatePixels({w / 2, h / 2}, rotation);
      if (std::fabs(w - h) < kRoundTolerance) {
        tile.colliders.push_back({ColliderKind::Circle, {}, {}, center, w / 2});
      } else {
        // An oval: the eight-point outline inside it is close enough for a collider.
        polygon::Points outline;
        // Steps of 45 degrees along the ellipse: for 32 by 16 the first two points are (16, 0) and
        // about (11.3, 5.7) from the centre. Eight points are also the most one convex piece may
        // have, so an oval need not be split.
        for (int i = 0; i < 8; ++i) {
          float a = static_cast<float>(i) * kPi / 4;
          outline.push_back(center + rotatePixels({std::cos(a) * w / 2, std::sin(a) * h / 2}, rotation));
        }
        addOutline(std::move(outline), tile, at);
      }
    } else {
      polygon::Points corners{origin, origin + rotatePixels({w, 0}, rotation), origin + rotatePixels({w, h}, rotation),
                              origin + rotatePixels({0, h}, rotation)};
      // A rotated rectangle goes through the same path as a polygon: quarter turns come back as a
      // Box, other angles as a Polygon.
      addOutline(std::move(corners), tile, at);
    }
  }
}

void readAnimation(const Json& list, TileInfo& tile, const Where& where) {
  for (const Json& f : list) {
    if (!f.is_object()) {
      where.error("an animation frame is not a JSON object");
      continue;
    }
    tile.animation.push_back({readInt(f, "tileid", 0, where, 0), readInt(f, "duration", 0, where, 0)});
  }
}

// The per-tile entries: class, properties, collision shapes, animation and (collections) picture.
void readTileEntries(const Json& list, const std::string& imageBaseDir, Tileset& ts, const Where& where,
                     long long& tilesLeft) {
  // Decides what an unknown id means below: in a collection the entry creates the tile, in a sheet
  // it is an error.
  bool collection = ts.isImageCollection();
  // Entries may come in any order: index the tiles by id once, append new ones and sort at the
  // end, so a large collection loads in n log n rather than with one sorted insert per entry.
  std::unordered_map<int, size_t> byId;
  byId.reserve(ts.tiles.size() + list.size());
  // The map holds positions rather than pointers, because appending a tile can move the whole
  // vector.
  for (size_t i = 0; i < ts.tiles.size(); ++i) byId.emplace(ts.tiles[i].id, i);
  bool appended = false;
  for (const Json& t : list) {
    if (!t.is_object()) {
      where.error("a tile entry is not a JSON object");
      continue;
    }
    int id = readInt(t, "id", -1, where, 0, kMaxTiles - 1);
    if (id < 0) {
      where.error("a tile entry has no valid id");
      continue;
    }
    Where at = where.at("tile " + std::to_string(id));
    auto found = byId.find(id);
    TileInfo* tile = found != byId.end() ? &ts.tiles[found->second] : nullptr;
    if (!tile && !collection) {
      at.error("is beyond the tileset's " + std::to_string(ts.tileCount) + " tiles");
      continue;
    }
    if (!tile) {
      // Two limits apply to a new tile: the size of this tileset and what is left of the budget
      // shared through tilesLeft.
      if (ts.tiles.size() >= static_cast<size_t>(kMaxTiles) || tilesLeft <= 0) {
        at.error("is one tile too many for the map's tilesets; it was skipped");
        continue;
      }
      --tilesLeft;
      // The size before the append is the new tile's position. Registering it lets a repeated id
      // find this tile instead of adding a second one.
      byId.emplace(id, ts.tiles.size());
      tile = &ts.tiles.emplace_back();
      tile->id = id;
      appended = true;
    }
    tile->type = readString(t, "type", at);
    // The tile's class may be stored under either key; "type" wins when both are filled in.
    if (tile->type.empty()) tile->type = readString(t, "class", at);
    readProperties(t, tile->properties, at);
    if (collection) {
      tile->image = resolvePath(imageBaseDir, readString(t, "image", at));
      if (tile->image.empty()) at.error("has no image");
      tile->width = readInt(t, "imagewidth", 0, at, 0);
      tile->height = readInt(t, "imageheight", 0, at, 0);
      // Later editor versions can cut a sub-rectangle out of the picture.
      float x = readFloat(t, "x", 0, at), y = readFloat(t, "y", 0, at);
      // The picture size just read serves as the default, so a 64 by 64 image without its own
      // width and height keeps 64 by 64, while a width of 32 narrows only the source rectangle's
      // width.
      tile->width = readInt(t, "width", tile->width, at, 0);
      tile->height = readInt(t, "height", tile->height, at, 0);
      tile->sourceRect = {x, y, static_cast<float>(tile->width), static_cast<float>(tile->height)};
      if (tile->width <= 0 || tile->height <= 0) at.error("has no picture size (imagewidth/imageheight)");
    }
    if (const Json* group = readObject(t, "objectgroup", at)) readTileColliders(*group, *tile, at);
    if (const Json* anim = readArray(t, "animation", at)) readAnimation(*anim, *tile, at);

    if (const Property* p = tile->properties.find("oneWay"); p && p->type != PropertyType::Bool)
      at.error("property 'oneWay' should be a bool, not " + std::string(propertyTypeName(p->type)));
    // A "oneWay" of the wrong type reads as false here, hence the error above. The class "Through"
    // makes the tile one-way even if the property says false.
    tile->oneWay = tile->properties.getBool("oneWay", false) || tile->type == "Through";
  }
  // Sorting makes the positions in byId stale, so it has to wait until the last entry is done.
  if (appended)
    std::stable_sort(ts.tiles.begin(), ts.tiles.end(), [](const TileInfo& a, const TileInfo& b) { return a.id < b.id; });
}

// Maps saved before the editor wrote "tilecount" and "columns" (and some that leave out the
// picture's size) have the sheet's tiles counted from the picture, as the editor counts them:
// whole tiles only, the margin taken once, the spacing between tiles.
void countSheetTiles(const Json& json, Tileset& ts, const Where& where) {
  const bool hasCount = json.contains("tilecount"), hasColumns = json.contains("columns");
  if (hasCount && hasColumns) return;
  if (ts.imageWidth <= 0 || ts.imageHeight <= 0) {
    std::string why;
    if (!readImageSize(ts.image, ts.imageWidth, ts.imageHeight, why)) {
      where.error("gives no tilecount or columns, and its picture " + ts.image + " " + why +
                  ", so its tiles cannot be counted");
      return;
    }
  }
  auto fits = [&](int pixels, int tile) { return std::max(0, (pixels - ts.margin + ts.spacing) / (tile + ts.spacing)); };
  const int columns = fits(ts.imageWidth, ts.tileWidth), rows = fits(ts.imageHeight, ts.tileHeight);
  if (!hasColumns) ts.columns = columns;
  if (!hasCount) {
    const long long count = static_cast<long long>(ts.columns) * rows;
    if (count > kMaxTiles) {
      where.error("its picture holds " + std::to_string(count) + " tiles, more than a tileset may have");
      ts.columns = 0;
      return;
    }
    ts.tileCount = static_cast<int>(count);
  }
}

}  // namespace

void readTileset(const Json& json, const std::string& imageBaseDir, Tileset& ts, const Where& where,
                 long long& tilesLeft) {
  if (!json.is_object()) {
    where.error("the tileset is not a JSON object");
    return;
  }
  ts.name = readString(json, "name", where);
  ts.tileWidth = readInt(json, "tilewidth", 0, where, 0);
  ts.tileHeight = readInt(json, "tileheight", 0, where, 0);
  ts.tileCount = readInt(json, "tilecount", 0, where, 0, kMaxTiles);
  ts.columns = readInt(json, "columns", 0, where, 0);
  ts.margin = readInt(json, "margin", 0, where, 0);
  ts.spacing = readInt(json, "spacing", 0, where, 0);
  ts.image = resolvePath(imageBaseDir, readString(json, "image", where));
  ts.imageWidth = readInt(json, "imagewidth", 0, where, 0);
  ts.imageHeight = readInt(json, "imageheight", 0, where, 0);
  if (const Json* off = readObject(json, "tileoffset", where))
    ts.tileOffset = {readFloat(*off, "x", 0, where), readFloat(*off, "y", 0, where)};
  ts.objectAlignment = readString(json, "objectalignment", where);
  if (json.contains("transparentcolor"))
    ts.transparentColor = readColor(json, "transparentcolor", Color::clear(), where);
  readProperties(json, ts.properties, where);
  if (!ts.image.empty() && ts.tileWidth > 0 && ts.tileHeight > 0) countSheetTiles(json, ts, where);
  if (!ts.image.empty()) {
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0) {
      where.error("a tileset with one image needs a tilewidth and tileheight");
    } else if (ts.columns <= 0 && ts.tileCount > 0) {
      where.error("a tileset with one image needs its number of columns");
    } else if (ts.tileCount > tilesLeft) {
      where.error("has more tiles than the map's tilesets may have together; its tiles are skipped");
    } else {
      tilesLeft -= ts.tileCount;
      // Every tile of a sheet exists; its picture is the cell of the sheet.
      ts.tiles.resize(static_cast<size_t>(ts.tileCount));
      for (int id = 0; id < ts.tileCount; ++id) {
        TileInfo& t = ts.tiles[static_cast<size_t>(id)];
        t.id = id;
        t.width = ts.tileWidth;
        t.height = ts.tileHeight;
        int col = id % ts.columns, row = id / ts.columns;
        double stepX = static_cast<double>(ts.tileWidth) + ts.spacing;
        double stepY = static_cast<double>(ts.tileHeight) + ts.spacing;
        t.sourceRect = {static_cast<float>(ts.margin + col * stepX), static_cast<float>(ts.margin + row * stepY),
                        static_cast<float>(ts.tileWidth), static_cast<float>(ts.tileHeight)};
      }
    }
  }
  if (const Json* tiles = readArray(json, "tiles", where)) readTileEntries(*tiles, imageBaseDir, ts, where, tilesLeft);
  ts.loaded = true;
}

}  // namespace host::mapjson
