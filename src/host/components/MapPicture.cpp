/*
 * Works out the pixel size of a map picture and draws it. Both halves frame the same rectangle in
 * world units, the map's own widened by layer offsets, so the output size and the camera's view
 * agree. Drawing builds a temporary object tree in the active scene, hangs a camera on it, renders
 * once and hands the tree back for destruction. The size must be asked for first, because drawing
 * does not check that the renderer's output matches it.
 */
#include "host/components/MapPicture.h"

#include <algorithm>
#include <cmath>

#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/level/MapData.h"

namespace host {
namespace {
// The part of the world the picture shows, as the editor's rasteriser frames a map: the map's own
// rectangle, widened to hold it shifted by each shown layer's offset (group offsets included).
Rect shownArea(const MapData& map) {
  const Vec2 size = map.worldSize();
  float x0 = 0, y0 = 0, x1 = size.x, y1 = size.y;
  auto widen = [&](const MapLayer& layer) {
    // Hidden layers do not count. A 20 x 10 map with a layer shifted by (-2, 1) runs from -2 to 20
    // and from 0 to 11, so its area is 22 x 11.
    if (!layer.visible) return;
    x0 = std::min(x0, layer.offset.x);
    x1 = std::max(x1, size.x + layer.offset.x);
    y0 = std::min(y0, layer.offset.y);
    y1 = std::max(y1, size.y + layer.offset.y);
  };
  for (const auto& l : map.tileLayers) widen(l);
  for (const auto& l : map.imageLayers) widen(l);
  for (const auto& l : map.objectLayers) widen(l);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::string MapPicture::size(const MapData& map, float scale, int& width, int& height) {
  width = height = 0;
  // The negated test also turns away NaN, which is not greater than 0.
  if (!(scale > 0) || !std::isfinite(scale)) return "the scale must be a number above 0";
  if (map.width <= 0 || map.height <= 0) return "the map has no cells (its size is " + std::to_string(map.width) + "x" +
                                                std::to_string(map.height) + ")";
  if (map.tileWidth <= 0 || map.tileHeight <= 0) return "the map has no tile size";
  const double unit = static_cast<double>(map.tileWidth) * scale;  // pixels of a world unit
  const Rect area = shownArea(map);
  const double w = std::round(area.w * unit), h = std::round(area.h * unit);
  if (w < 1 || h < 1) return "the picture would be less than one pixel big; use a larger --scale";
  // Tested while still doubles, so an oversized value does not reach the int casts; on a refusal
  // both sizes stay 0.
  if (w > kMaxEdgePixels || h > kMaxEdgePixels)
    return "the picture would be " + std::to_string(static_cast<long long>(w)) + "x" +
           std::to_string(static_cast<long long>(h)) + " pixels, more than " + std::to_string(kMaxEdgePixels) +
           " on a side; use a smaller --scale";
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

void MapPicture::draw(const MapData& map, Renderer& renderer) {
  Engine& engine = Engine::instance();
  RenderModule render(&renderer);
  GameObject* root = LevelMapBuilder::build(map, engine.activeScene(), "MapPicture", true);
  // The camera sees the whole area: half its height, centred on it.
  const Rect area = shownArea(map);
  GameObject* eye = engine.activeScene().createObject("MapPictureCamera");
  // Under the root, so that destroying the root takes the camera along.
  eye->setParent(root, false);
  eye->transform().setPosition({area.x + area.w * 0.5f, area.y + area.h * 0.5f, -10});
  auto* camera = eye->addComponent<Camera>();
  camera->orthographicSize = area.h * 0.5f;
  camera->backgroundColor = map.hasBackgroundColor ? map.backgroundColor : Color::black();
  camera->backgroundColor.a = 1;
  engine.bringToLife(root);
  render.render();
  engine.destroy(root);
}

}  // namespace host
