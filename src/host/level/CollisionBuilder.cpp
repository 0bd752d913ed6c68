#include "host/level/CollisionBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "host/level/PolygonTools.h"

namespace host {

namespace {

// World units. The physics library welds polygon points closer than a quarter of this and aborts
// on chains with closer points, so anything smaller than this is treated as one point.
constexpr float kWeld = 0.01f;
// A point this close to the line through its neighbours is on it (about a fifteenth of a pixel
// at 64 pixels a tile), so nearly straight joins of slope tiles still merge.
constexpr float kFlat = 1e-3f;
// Two coordinates this close are the same, for full-tile tests and box merging.
constexpr float kSame = 1e-4f;
constexpr float kEdgeKeyStep = 1.0f / 4096;

// Tiles of one layer whose shapes may be merged with each other.
struct MergeGroup {
  std::vector<unsigned char> fullCells;  // per layer cell: one box exactly covering the cell
  std::vector<Rect> boxes;
  std::vector<polygon::Points> polygons;
};

// Places one tile's pixel geometry in its cell, flips included.
struct CellTransform {
  float imageW, imageH;  // tile picture size in pixels, after the diagonal flip
  bool flipH, flipV, flipD;
  Vec2 cellOrigin;       // world bottom-left corner of the cell
  Vec2 tileOffset;       // tileset drawing offset, pixels
  float tileW, tileH;    // pixels of one world unit across and up

  Vec2 operator()(Vec2 p) const {
    if (flipD) std::swap(p.x, p.y);
    if (flipH) p.x = imageW - p.x;
    if (flipV) p.y = imageH - p.y;
    // Pictures sit on the cell's bottom-left corner, as the editor draws them.
    return {cellOrigin.x + (p.x + tileOffset.x) / tileW, cellOrigin.y + (imageH - p.y - tileOffset.y) / tileH};
  }
};

void mergeBoxes(std::vector<Rect>& boxes) {
  // Two boxes whose sides line up and that touch or overlap are exactly one box; try along x,
  // then along y, until nothing changes.
  auto sweep = [&](bool alongX) {
    auto bandLo = [&](const Rect& r) { return alongX ? r.y : r.x; };
    auto bandHi = [&](const Rect& r) { return alongX ? r.y + r.h : r.x + r.w; };
    auto lo = [&](const Rect& r) { return alongX ? r.x : r.y; };
    auto hi = [&](const Rect& r) { return alongX ? r.x + r.w : r.y + r.h; };
    std::sort(boxes.begin(), boxes.end(), [&](const Rect& a, const Rect& b) {
      if (std::fabs(bandLo(a) - bandLo(b)) > kSame) return bandLo(a) < bandLo(b);
      if (std::fabs(bandHi(a) - bandHi(b)) > kSame) return bandHi(a) < bandHi(b);
      return lo(a) < lo(b);
    });
    std::vector<Rect> out;
    bool merged = false;
    for (const Rect& r : boxes) {
      if (!out.empty()) {
        Rect& last = out.back();
        if (std::fabs(bandLo(last) - bandLo(r)) <= kSame && std::fabs(bandHi(last) - bandHi(r)) <= kSame &&
            lo(r) <= hi(last) + kSame) {
          float end = std::max(hi(last), hi(r));
          if (alongX) last.w = end - last.x;
          else last.h = end - last.y;
          merged = true;
          continue;
        }
      }
      out.push_back(r);
    }
    boxes = std::move(out);
    return merged;
  };
  bool changed = true;
  while (changed) {
    changed = sweep(true);
    changed = sweep(false) || changed;
  }
}

// Greedy cover of the full cells by maximal boxes: the widest run first, then as many rows up as
// the same run stays full. Ground is mostly wide, so this keeps walking surfaces in one piece.
void coverFullCells(const TileLayer& layer, float cellHeight, MergeGroup& group) {
  std::vector<unsigned char>& full = group.fullCells;
  int w = layer.width, h = layer.height;
  auto at = [&](int x, int y) -> unsigned char& { return full[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!at(x, y)) continue;
      int x2 = x;
      while (x2 < w && at(x2, y)) ++x2;
      int y2 = y + 1;
      while (y2 < h && std::all_of(&at(x, y2), &at(x, y2) + (x2 - x), [](unsigned char c) { return c != 0; })) ++y2;
      for (int yy = y; yy < y2; ++yy) std::fill(&at(x, yy), &at(x, yy) + (x2 - x), 0);
      group.boxes.push_back({layer.originX + x + layer.offset.x, (layer.originY + y) * cellHeight + layer.offset.y,
                             static_cast<float>(x2 - x), (y2 - y) * cellHeight});
    }
  }
}

class Builder {
 public:
  Builder(MapData& map, const MapLoadOptions& options, mapjson::ErrorList& errors)
      : map_(map), options_(options), errors_(errors) {}

  void run() {
    for (size_t i = 0; i < map_.tileLayers.size(); ++i) {
      const TileLayer& layer = map_.tileLayers[i];
      if (!layer.properties.getBool("collision", true)) continue;
      buildLayer(layer, static_cast<int>(i));
    }
  }

 private:
  void buildLayer(const TileLayer& layer, int layerIndex) {
    std::map<bool, MergeGroup> groups;  // solid and one-way shapes are never merged together
    for (int y = 0; y < layer.height; ++y) {
      for (int x = 0; x < layer.width; ++x) {
        const TileRef& ref = layer.at(x, y);
        const TileInfo* info = map_.tileInfo(ref);
        if (!info || info->colliders.empty()) continue;
        const Tileset& ts = map_.tilesets[static_cast<size_t>(ref.tileset)];
        CellTransform t = transformFor(layer, x, y, ref, *info, ts);
        Vec2 cellMin = t.cellOrigin;

        std::vector<MapCollider> shapes;
        for (const TileCollider& c : info->colliders) placeShape(c, t, ref, shapes);
        for (MapCollider& s : shapes) {
          s.oneWay = info->oneWay;
          s.layer = layerIndex;
        }
        if (options_.keepTileSeparate && options_.keepTileSeparate(*info)) {
          for (MapCollider& s : shapes) {
            s.cellX = x, s.cellY = y, s.tile = ref;
            map_.colliders.push_back(std::move(s));
          }
          continue;
        }
        MergeGroup& group = groups[info->oneWay];
        if (group.fullCells.empty()) group.fullCells.assign(layer.cells.size(), 0);
        if (shapes.size() == 1 && shapes[0].kind == ColliderKind::Box &&
            coversCell(shapes[0].box, cellMin, map_.cellHeight())) {
          group.fullCells[static_cast<size_t>(y) * layer.width + x] = 1;
          continue;
        }
        for (MapCollider& s : shapes) {
          if (s.kind == ColliderKind::Box) {
            group.boxes.push_back(s.box);
          } else if (s.kind == ColliderKind::Polygon) {
            group.polygons.push_back(std::move(s.points));
          } else {
            s.cellX = x, s.cellY = y, s.tile = ref;
            map_.colliders.push_back(std::move(s));
          }
        }
      }
    }
    for (auto& [oneWay, group] : groups) {
      coverFullCells(layer, map_.cellHeight(), group);
      mergeBoxes(group.boxes);
      polygon::mergeConvex(group.polygons, polygon::kMaxPieceVertices, kWeld, kFlat, kEdgeKeyStep);
      for (const Rect& r : group.boxes) {
        MapCollider c;
        c.kind = ColliderKind::Box;
        c.box = r;
        add(std::move(c), oneWay, layerIndex);
      }
      for (auto& pts : group.polygons) {
        MapCollider c;
        c.kind = ColliderKind::Polygon;
        c.points = std::move(pts);
        add(std::move(c), oneWay, layerIndex);
      }
    }
  }

  void add(MapCollider c, bool oneWay, int layerIndex) {
    c.oneWay = oneWay;
    c.layer = layerIndex;
    map_.colliders.push_back(std::move(c));
  }

  CellTransform transformFor(const TileLayer& layer, int x, int y, const TileRef& ref, const TileInfo& info,
                             const Tileset& ts) const {
    float w = static_cast<float>(info.width > 0 ? info.width : map_.tileWidth);
    float h = static_cast<float>(info.height > 0 ? info.height : map_.tileHeight);
    if (ref.flipD) std::swap(w, h);
    Vec2 origin{static_cast<float>(layer.originX + x) + layer.offset.x,
                static_cast<float>(layer.originY + y) * map_.cellHeight() + layer.offset.y};
    // One world unit is the cell's width in pixels, across and up.
    return {w, h, ref.flipH, ref.flipV, ref.flipD, origin, ts.tileOffset, static_cast<float>(map_.tileWidth),
            static_cast<float>(map_.tileWidth)};
  }

  static bool coversCell(const Rect& r, Vec2 cellMin, float cellHeight) {
    return std::fabs(r.x - cellMin.x) <= kSame && std::fabs(r.y - cellMin.y) <= kSame && std::fabs(r.w - 1) <= kSame &&
           std::fabs(r.h - cellHeight) <= kSame;
  }

  void placeShape(const TileCollider& c, const CellTransform& t, const TileRef& ref, std::vector<MapCollider>& out) {
    MapCollider s;
    s.kind = c.kind;
    switch (c.kind) {
      case ColliderKind::Box: {
        Vec2 a = t({c.box.x, c.box.y}), b = t({c.box.x + c.box.w, c.box.y + c.box.h});
        s.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
        if (s.box.w < kWeld || s.box.h < kWeld) return tooSmall(ref);
        break;
      }
      case ColliderKind::Circle: {
        s.center = t(c.center);
        float rx = c.radius / t.tileW, ry = c.radius / t.tileH;
        if (std::fabs(rx - ry) <= kSame) {
          s.radius = rx;
          if (s.radius < kWeld) return tooSmall(ref);
          break;
        }
        // Cells that are not square stretch a circle into an oval: use its eight-point outline.
        s.kind = ColliderKind::Polygon;
        for (int i = 0; i < 8; ++i) {
          float a = static_cast<float>(i) * kPi / 4;
          s.points.push_back(s.center + Vec2{std::cos(a) * rx, std::sin(a) * ry});
        }
        if (!finishPolygon(s.points)) return tooSmall(ref);
        break;
      }
      case ColliderKind::Polygon: {
        for (Vec2 p : c.points) s.points.push_back(t(p));
        if (!finishPolygon(s.points)) return tooSmall(ref);
        break;
      }
      case ColliderKind::Chain: {
        for (Vec2 p : c.points) {
          Vec2 q = t(p);
          if (s.points.empty() || Vec2::distance(s.points.back(), q) >= kWeld) s.points.push_back(q);
        }
        if (s.points.size() < 2) return tooSmall(ref);
        break;
      }
    }
    out.push_back(std::move(s));
  }

  // Flips turn the winding round; the physics side wants counter-clockwise, convex, no welded points.
  static bool finishPolygon(polygon::Points& pts) {
    polygon::makeCounterClockwise(pts);
    polygon::simplify(pts, kWeld, kFlat);
    return pts.size() >= 3 && polygon::isConvex(pts) && polygon::signedArea(pts) > kWeld * kWeld;
  }

  void tooSmall(const TileRef& ref) {
    if (!reported_.insert({ref.tileset, ref.tileId}).second) return;
    const Tileset& ts = map_.tilesets[static_cast<size_t>(ref.tileset)];
    errors_.add("tileset '" + ts.name + "', tile " + std::to_string(ref.tileId),
                "a collision shape is too small for this map's tile size and was left out");
  }

  MapData& map_;
  const MapLoadOptions& options_;
  mapjson::ErrorList& errors_;
  std::set<std::pair<int, int>> reported_;
};

}  // namespace

void buildColliders(MapData& map, const MapLoadOptions& options, mapjson::ErrorList& errors) {
  Builder(map, options, errors).run();
}

}  // namespace host
