#pragma once
// The common base of the interface components, so the interface module can tell them apart with
// one cast per component while it walks the trees every frame.
#include "host/core/Component.h"

namespace host {

class UiComponent : public Component {
 public:
  enum class Kind { Canvas, Layout, Group, Graphic, Button, Slider, Other };
  Kind uiKind() const { return kind_; }

 protected:
  explicit UiComponent(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace host
