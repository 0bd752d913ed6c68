#pragma once
// The layout arithmetic of interface trees: the canvas for an output size, and each object's frame
// (its rectangle and the map from its own coordinates to the canvas) worked out from its parent's.
#include "host/core/Math.h"
#include "host/render/DrawList.h"

namespace host {

class GameObject;
class RectTransform;

namespace ui {

// The canvas on an output of some pixel size: the 1280x720 reference scaled to the output by
// matching heights (the rule the input's reference positions follow).
struct Screen {
  Vec2 output{1280, 720};   // pixels
  float scale = 1;          // pixels per canvas unit
  Rect canvas;              // canvas units: (0, 0) to (output.x / scale, 720)
  Affine2 canvasToPixels;   // y up to y down
  static Screen of(Vec2 outputPixels);
  Vec2 toCanvas(Vec2 pixel) const { return {pixel.x / scale, canvas.h - pixel.y / scale}; }
};

// An object's place: its rectangle in its own layout coordinates and the map from those to the
// canvas. A child's rectangle is laid out in its parent's coordinates; the child's own scale and
// rotation (about its pivot) then apply to it and everything below it.
struct Frame {
  Affine2 toCanvas;
  Rect rect;
};

Frame rootFrame(const Screen& screen);
// `layout` may be null: the child then fills the parent.
Frame childFrame(const Frame& parent, const GameObject& child, const RectTransform* layout);
// The frame of any object below a canvas, computed from the topmost canvas above it down; false
// when no canvas is above it.
bool frameOf(const GameObject& object, const Screen& screen, Frame& out);

// The screen the interface is on now: the interface module's output, else the input's screen size.
Screen currentScreen();

}  // namespace ui
}  // namespace host
