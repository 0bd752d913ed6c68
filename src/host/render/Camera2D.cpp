/*
 * Converts between world units and output pixels around the viewport's centre, flipping y on the
 * way; the conversions read the viewport as it stands, so a zero-sized one has to go through
 * resolved() first.
 */
#include "host/render/Camera2D.h"

namespace host {

Camera2D Camera2D::resolved(Vec2 outputSize) const {
  Camera2D c = *this;
  if (c.viewport.w <= 0 || c.viewport.h <= 0) c.viewport = {0, 0, outputSize.x, outputSize.y};
  return c;
}

Rect Camera2D::worldBounds() const {
  float hw = halfWidth();
  return {position.x - hw, position.y - orthographicSize, 2 * hw, 2 * orthographicSize};
}

Vec2 Camera2D::worldToScreen(Vec2 world) const {
  float ppu = pixelsPerUnit();
  return {viewport.x + viewport.w * 0.5f + (world.x - position.x) * ppu,
          viewport.y + viewport.h * 0.5f - (world.y - position.y) * ppu};
}

Vec2 Camera2D::screenToWorld(Vec2 screen) const {
  float ppu = pixelsPerUnit();
  // The scale is 0 for an unresolved viewport or a non-positive orthographicSize; dividing by it
  // is avoided by answering with the camera's centre.
  if (ppu <= 0) return position;
  return {position.x + (screen.x - viewport.x - viewport.w * 0.5f) / ppu,
          position.y - (screen.y - viewport.y - viewport.h * 0.5f) / ppu};
}

Vec2 Camera2D::worldToViewport(Vec2 world) const {
  if (viewport.w <= 0 || viewport.h <= 0) return {};
  Vec2 s = worldToScreen(world);
  return {(s.x - viewport.x) / viewport.w, 1.0f - (s.y - viewport.y) / viewport.h};
}

}  // namespace host
