#pragma once
// A picture of a whole level map drawn by the game's own renderer, for previews and the level
// pictures of the documents (`ridgeline --render-map MAP OUT.png [--scale S]`). It shows what the
// editor shows: tile layers, image layers and tile objects, with their order, offsets, opacity,
// tints and flips, and each animation on its first frame. Prefab objects and colliders are not
// drawn. One map cell is tileWidth x tileHeight pixels times the scale; the background is the map's
// background colour, else black.
#include <string>

#include "host/core/Math.h"

namespace host {

struct MapData;
class Renderer;

struct MapPicture {
  // The largest picture edge made, in pixels: past it, ask for a smaller --scale.
  static constexpr int kMaxEdgePixels = 16384;

  // The picture's size in pixels for `map` at `scale`; "" when it can be made, else why not.
  static std::string size(const MapData& map, float scale, int& width, int& height);
  // Draws the map into `renderer`, whose output must have the size above. Needs a running engine
  // without a render module of its own; what it builds is destroyed again at the end of the frame.
  static void draw(const MapData& map, Renderer& renderer);
};

}  // namespace host
