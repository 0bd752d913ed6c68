#pragma once
// The orthographic 2D camera the renderer draws through. World space has y up; screen space is in
// pixels with the origin at the top-left and y down. `orthographicSize` is half the view height in
// world units (so zooming in means a smaller value), the convention level cameras are tuned in.
#include "host/core/Math.h"

namespace host {

struct Camera2D {
  Vec2 position;                  // world point at the centre of the view
  float orthographicSize = 5.0f;  // half the view height, world units
  Color background = Color::black();
  // The part of the output the camera draws into, in pixels (x, y = top-left corner).
  // A zero size means the whole output; the renderer fills it in with resolve().
  Rect viewport{0, 0, 0, 0};

  // The camera with its viewport filled in for an output of this size.
  Camera2D resolved(Vec2 outputSize) const;

  float pixelsPerUnit() const { return orthographicSize > 0 ? viewport.h / (2.0f * orthographicSize) : 0.0f; }
  // Half the view width in world units.
  float halfWidth() const { return viewport.h > 0 ? orthographicSize * viewport.w / viewport.h : 0.0f; }
  // The visible world rectangle (minimum corner and size, y up).
  Rect worldBounds() const;

  Vec2 worldToScreen(Vec2 world) const;
  Vec2 screenToWorld(Vec2 screen) const;
  // 0..1 across the viewport, x to the right and y up from the bottom edge; points outside the
  // view fall outside 0..1.
  Vec2 worldToViewport(Vec2 world) const;
};

}  // namespace host
