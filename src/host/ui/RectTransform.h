#pragma once
// Where a widget sits inside its parent's rectangle.
//
// Interface coordinates ("canvas units") are pixels of the 1280x720 reference screen with the
// origin at the bottom-left and y up, like the rest of the game. The canvas is as tall as the
// reference (720) and as wide as the output's shape asks (1280 at 16:9, wider on long phones).
//
// The anchors are two points given as 0..1 fractions of the parent's rectangle. When they
// coincide the widget keeps its size (sizeDelta) and sits anchoredPosition away from that point;
// when they span an area the widget stretches with the parent, sizeDelta being what it adds to
// that area. The pivot (0..1 of the widget's own rectangle) is the point anchoredPosition places,
// and the point the object's scale and rotation turn around.
//
// An object of an interface tree without a RectTransform fills its parent. The object's Transform
// position is not used for layout; its local scale (x, y) and z rotation are.
#include "host/core/Fields.h"
#include "host/core/Math.h"
#include "host/render/DrawList.h"
#include "host/ui/UiComponent.h"

namespace host {

class RectTransform : public UiComponent {
 public:
  RectTransform() : UiComponent(Kind::Layout) {}
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  template <class V>
  void fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  // The rectangle inside a parent rectangle (both in the parent's canvas units, before this
  // object's own scale and rotation), and the pivot's place there.
  Rect rectIn(const Rect& parent) const;
  Vec2 pivotIn(const Rect& parent) const;

  // Where the widget is now, worked out from the canvas down (a widget outside any canvas gives
  // an empty rectangle). Bounds after scale and rotation.
  Rect canvasRect() const;  // canvas units, y up
  Rect screenRect() const;  // output pixels, origin top-left, y down
  // Moves the widget (through anchoredPosition) so that its pivot lands on an output pixel: a
  // label that follows a world point, an effect placed where a finger touched.
  void placeAtScreenPoint(Vec2 pixel);
};

// Small geometry shared by the layout and the hit tests.
namespace ui {
// Inverse of an affine map; false when it squashes the plane (a zero scale).
bool invert(const Affine2& m, Affine2& out);
// Axis-aligned bounds of a rectangle sent through a map.
Rect bounds(const Affine2& m, const Rect& r);
}  // namespace ui

}  // namespace host
