#pragma once
// The root of an interface tree. It covers the whole output: the 1280x720 reference screen scaled
// to the output by matching heights (see RectTransform.h for the coordinates). Canvases with a
// higher sortingOrder draw above and take touches first; equal orders keep the order in which the
// canvases were switched on. The canvas object's own RectTransform, scale and rotation are not
// used. A Canvas below another canvas is an ordinary part of the outer tree.
#include "host/core/Fields.h"
#include "host/ui/UiComponent.h"

namespace host {

class Canvas : public UiComponent {
 public:
  int sortingOrder = 0;
  template <class V>
  void fields(V& v) {
    v("sortingOrder", sortingOrder);
  }

  Canvas() : UiComponent(Kind::Canvas) {}
  // Output pixels per canvas unit, for the output the interface is on now.
  static float scaleFactor();
  // The canvas size in canvas units (720 high).
  static Vec2 size();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace host
