/*
 * Works out where interface objects lie. Screen::of fits the canvas to the output, rootFrame
 * starts at that canvas, and childFrame derives one level from the one above. frameOf strings
 * these together for a single object, from its topmost canvas down.
 */
#include "host/ui/UiLayout.h"

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace host::ui {

Screen Screen::of(Vec2 outputPixels) {
  Screen s;
  // A size below one pixel keeps the 1280x720 default, so the scale cannot become zero.
  if (outputPixels.x >= 1 && outputPixels.y >= 1) s.output = outputPixels;
  s.scale = s.output.y / kReferenceHeight;
  s.canvas = {0, 0, s.output.x / s.scale, kReferenceHeight};
  // At 2400x1080 the scale is 1.5 and the canvas 1600x720; canvas y 720 maps to pixel y 0, and y 0
  // to 1080.
  s.canvasToPixels = {s.scale, 0, 0, -s.scale, 0, s.output.y};
  return s;
}

Frame rootFrame(const Screen& screen) { return {Affine2{}, screen.canvas}; }

Frame childFrame(const Frame& parent, const GameObject& child, const RectTransform* layout) {
  Frame f;
  Vec2 pivot;
  if (layout) {
    f.rect = layout->rectIn(parent.rect);
    pivot = layout->pivotIn(parent.rect);
  } else {
    f.rect = parent.rect;
    pivot = f.rect.center();
  }
  const Transform& t = child.transform();
  Vec3 scale = t.localScale();
  float turn = t.localEulerAngles().z;
  f.toCanvas = parent.toCanvas;
  if (scale.x != 1 || scale.y != 1 || turn != 0) {
    // Scale and turn about the pivot: a pressed button shrinks towards its own centre.
    Affine2 local = Affine2::trs(pivot, turn, {scale.x, scale.y}) * Affine2{1, 0, 0, 1, -pivot.x, -pivot.y};
    // The local map reads right to left: pivot to the origin, scale and turn, then back. At half
    // scale about x = 100, x = 120 becomes 110.
    f.toCanvas = parent.toCanvas * local;
  }
  return f;
}

namespace {
// root must be the object or one of its ancestors; otherwise the recursion climbs past the top and
// dereferences a null parent.
void frameBelow(const GameObject& root, const GameObject& object, const Screen& screen, Frame& out) {
  if (&object == &root) {
    out = rootFrame(screen);
    return;
  }
  Frame parent;
  frameBelow(root, *object.parent(), screen, parent);
  out = childFrame(parent, object, object.getComponent<RectTransform>());
}
}  // namespace

bool frameOf(const GameObject& object, const Screen& screen, Frame& out) {
  const GameObject* root = nullptr;
  // Does not stop at the first canvas found, so the outermost one wins.
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->getComponent<Canvas>()) root = o;
  if (!root) return false;
  frameBelow(*root, object, screen, out);
  return true;
}

}  // namespace host::ui
