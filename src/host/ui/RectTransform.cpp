/*
 * Turns anchors, pivot, offset and size delta into rectangles. rectIn and pivotIn work in the
 * parent's coordinates, while canvasRect and screenRect take a whole frame from ui::frameOf and
 * send it through ui::bounds. placeAtScreenPoint goes the other way, from a pixel back to
 * anchoredPosition.
 */
#include "host/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/ui/UiLayout.h"

namespace host {

namespace ui {
// On false, out is left untouched. It must not be the same object as m, whose fields are still
// read after out's first ones are written.
bool invert(const Affine2& m, Affine2& out) {
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;
  float k = 1.0f / det;
  out.a = m.d * k;
  out.b = -m.b * k;
  out.c = -m.c * k;
  out.d = m.a * k;
  out.tx = -(out.a * m.tx + out.c * m.ty);
  out.ty = -(out.b * m.tx + out.d * m.ty);
  return true;
}

Rect bounds(const Affine2& m, const Rect& r) {
  // A turn can make any corner the outermost one, so all four are mapped.
  Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
               m.apply({r.x + r.w, r.y + r.h})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace ui

namespace {
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Vec2 RectTransform::pivotIn(const Rect& parent) const {
  Vec2 lo = lerp2(parent.min(), parent.max(), anchorMin);
  Vec2 hi = lerp2(parent.min(), parent.max(), anchorMax);
  return lerp2(lo, hi, pivot) + anchoredPosition;
}

Rect RectTransform::rectIn(const Rect& parent) const {
  Vec2 lo = lerp2(parent.min(), parent.max(), anchorMin);
  Vec2 hi = lerp2(parent.min(), parent.max(), anchorMax);
  // A rectangle squeezed past nothing stays empty rather than turning inside out.
  Vec2 size{std::max(0.0f, hi.x - lo.x + sizeDelta.x), std::max(0.0f, hi.y - lo.y + sizeDelta.y)};
  Vec2 at = lerp2(lo, hi, pivot) + anchoredPosition;
  // Across a parent from 0 to 200, anchors 0.25 and 0.75 give 50 to 150; a sizeDelta of -20 leaves
  // 80, and a centred pivot at 100 starts the rectangle at 60.
  return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::canvasRect() const {
  ui::Frame f;
  if (!ui::frameOf(*gameObject(), ui::currentScreen(), f)) return {};
  return ui::bounds(f.toCanvas, f.rect);
}

Rect RectTransform::screenRect() const {
  ui::Screen screen = ui::currentScreen();
  ui::Frame f;
  if (!ui::frameOf(*gameObject(), screen, f)) return {};
  return ui::bounds(screen.canvasToPixels * f.toCanvas, f.rect);
}

void RectTransform::placeAtScreenPoint(Vec2 pixel) {
  GameObject* parent = gameObject()->parent();
  ui::Screen screen = ui::currentScreen();
  ui::Frame parentFrame;
  Affine2 fromCanvas;
  if (!parent || !ui::frameOf(*parent, screen, parentFrame) || !ui::invert(parentFrame.toCanvas, fromCanvas)) return;
  Vec2 wanted = fromCanvas.apply(screen.toCanvas(pixel));
  // Both points are in the parent's coordinates and pivotIn adds anchoredPosition unscaled, so one
  // step is enough: pivot at 40, wanted at 100, adds 60.
  anchoredPosition += wanted - pivotIn(parentFrame.rect);
}

}  // namespace host
