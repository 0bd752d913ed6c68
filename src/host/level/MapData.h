#pragma once
// A level map as the loader hands it to the game: plain data, no engine objects.
//
// World convention: one map cell is one world unit wide, x right, y up, and the map's bottom-left
// corner is (0, 0). A world unit is the cell's width in pixels along both axes, so a cell is
// cellHeight() units high: 1 for square cells (every game map), 0.5 for 32 x 16 pixel cells.
// Every position and shape below is already in world units with the layer offsets (and the
// offsets of enclosing group layers) applied; pixel values are kept only where a renderer needs
// them (tile source rectangles, tile image sizes).
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/level/MapProperties.h"

namespace host {

// A placed tile: which tileset, which tile in it and how it is flipped. tileset < 0: no tile.
// Flips apply in Tiled's order: diagonal (swap x and y) first, then horizontal, then vertical.
struct TileRef {
  int tileset = -1;  // index into MapData::tilesets
  int tileId = -1;   // local id inside that tileset
  bool flipH = false;
  bool flipV = false;
  bool flipD = false;
  bool empty() const { return tileset < 0; }
};

enum class ColliderKind { Box, Polygon, Circle, Chain };

// One collision piece of a tile, in the tile image's own pixels (x right, y down, origin at the
// image's top-left corner, as drawn in the editor). Already made physics-friendly: polygons are
// convex with 3 to 8 points (concave outlines are split), rotated rectangles are polygons,
// round ellipses are circles and other ellipses 8-point polygons, polylines are chains.
struct TileCollider {
  ColliderKind kind = ColliderKind::Box;
  Rect box;                 // Box: x, y is the top-left corner in pixels
  std::vector<Vec2> points; // Polygon: convex outline; Chain: open line
  Vec2 center;              // Circle
  float radius = 0;         // Circle
};

struct TileAnimationFrame {
  int tileId = 0;
  int durationMs = 0;
};

struct TileInfo {
  int id = 0;                // local id in its tileset
  std::string type;          // the tile's class ("type" in Tiled 1.8, "class" later)
  std::string image;         // image-collection tilesets: this tile's picture (resolved path)
  int width = 0, height = 0; // picture size in pixels
  Rect sourceRect;           // pixels inside the tileset image (single-image tilesets), else the whole picture
  bool oneWay = false;       // property oneWay = true, or class "Through": passable from below
  Properties properties;
  std::vector<TileCollider> colliders;
  std::vector<TileAnimationFrame> animation;
};

struct Tileset {
  std::string name;
  std::string source;       // the external tileset file as written in the map ("" when embedded)
  int firstGid = 1;
  int tileWidth = 0, tileHeight = 0;  // pixels (largest picture for image collections)
  int tileCount = 0;
  int columns = 0, margin = 0, spacing = 0;
  std::string image;        // single-image tilesets: resolved path of the sheet ("" for collections)
  int imageWidth = 0, imageHeight = 0;
  Vec2 tileOffset;          // drawing offset in pixels (x right, y down), as in the editor
  // The sheet's colour key: pixels of this colour are see-through. Alpha 0: the sheet has none.
  Color transparentColor = Color::clear();
  std::string objectAlignment;  // where tile objects are anchored ("" / "unspecified": bottom-left)
  Properties properties;
  std::vector<TileInfo> tiles;  // sorted by id; single-image tilesets list every tile
  bool loaded = false;      // false when the tileset file could not be read (its tiles are skipped)

  bool isImageCollection() const { return image.empty(); }
  const TileInfo* tile(int id) const;
};

// What every kind of layer has. Visibility, opacity and tint already include the enclosing groups'.
struct MapLayer {
  int id = 0;
  std::string name;
  std::string groupPath;    // enclosing group names joined by '/', "" at the top level
  int drawOrder = 0;        // position among all layers, back to front
  bool visible = true;
  float opacity = 1;
  Color tint = Color::white();
  // World units, groups included. Already applied to object positions and colliders; a renderer
  // draws tile cells and images shifted by it.
  Vec2 offset;
  Vec2 parallax{1, 1};
  Properties properties;
};

struct TileLayer : MapLayer {
  // The cell grid. Cell (x, y), with y = 0 the bottom row, covers the world rectangle from
  // (originX + x, (originY + y) * cellHeight()) to one cell more, plus the layer offset. A layer
  // whose data could not be read has no cells (width and height 0).
  int originX = 0, originY = 0;
  int width = 0, height = 0;
  std::vector<TileRef> cells;  // width * height, row by row from the bottom row up

  const TileRef& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

enum class ObjectShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

struct MapObject {
  int id = 0;
  std::string name;
  std::string type;         // Tiled 1.8 "type" (or "class"); tile objects fall back to the tile's class
  ObjectShape shape = ObjectShape::Rectangle;
  // Points: the point itself. Rectangles, ellipses, tiles, text: the bottom-left corner (turned
  // with the object's rotation about its editor pivot), so an unrotated box spans position..position+size.
  Vec2 position;
  Vec2 size;                // world units
  Vec2 center;              // centre of the box, rotation included
  float rotation = 0;       // degrees, counter-clockwise (the editor's clockwise angle negated)
  bool visible = true;
  std::vector<Vec2> points; // polygons and polylines, world space (rotation included)
  TileRef tile;             // tile objects
  std::string text;         // text objects
  Properties properties;    // a tile object's tile properties come first, the object's own win
};

struct ObjectLayer : MapLayer {
  std::vector<MapObject> objects;
};

struct ImageLayer : MapLayer {
  std::string image;        // resolved path
  bool repeatX = false, repeatY = false;  // the picture repeats across the view along that axis
};

// A static collider built from the tile layers' collision shapes, in world space.
// Full-tile boxes next to each other are merged into larger boxes, other shapes only where the
// union is exactly the same area; one-way shapes are kept apart from solid ones.
struct MapCollider {
  ColliderKind kind = ColliderKind::Box;
  Rect box;                 // Box: world rectangle
  std::vector<Vec2> points; // Polygon: convex, counter-clockwise, 3..8 points; Chain: open line
  Vec2 center;              // Circle
  float radius = 0;         // Circle
  bool oneWay = false;      // from one-way tiles: the game tags these "Through"
  int layer = -1;           // index into MapData::tileLayers
  // The one cell (layer cell coordinates) and tile the shape comes from, for shapes that are never
  // merged: circles, chains and tiles kept separate by MapLoadOptions::keepTileSeparate. Else -1.
  int cellX = -1, cellY = -1;
  TileRef tile;
};

struct MapData {
  std::string path;         // the map file, for messages
  std::string orientation = "orthogonal";
  int width = 0, height = 0;          // cells
  int tileWidth = 0, tileHeight = 0;  // pixels of one map cell
  bool infinite = false;
  bool hasBackgroundColor = false;
  Color backgroundColor = Color::clear();
  // The point of the world where layers with a parallax factor are where they were placed: when
  // the view's centre is there, every layer lines up as in the editor. World units; the editor
  // saves it in pixels from its origin, which is the map's top-left corner by default.
  Vec2 parallaxOrigin;
  Properties properties;
  std::vector<Tileset> tilesets;
  std::vector<TileLayer> tileLayers;
  std::vector<ObjectLayer> objectLayers;
  std::vector<ImageLayer> imageLayers;
  std::vector<MapCollider> colliders;
  // Every problem found, each naming the map file and where; the map is loaded as far as it could be.
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
  // World units of one cell's height (its width is one unit).
  float cellHeight() const {
    return tileWidth > 0 && tileHeight > 0 ? static_cast<float>(tileHeight) / static_cast<float>(tileWidth) : 1.0f;
  }
  // The map's size in world units.
  Vec2 worldSize() const { return {static_cast<float>(width), static_cast<float>(height) * cellHeight()}; }
  const TileInfo* tileInfo(const TileRef& ref) const;
  const TileLayer* findTileLayer(std::string_view name) const;
  const ObjectLayer* findObjectLayer(std::string_view name) const;
};

}  // namespace host
