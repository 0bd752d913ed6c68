#pragma once
// The base of the widgets that draw: a colour, and whether the widget catches pointers
// (raycastTarget). The interface module draws each active graphic in tree order, its colour
// multiplied by the alpha of the opacity groups above it and by the tint a button gives its
// picture (pressed / disabled looks).
#include "host/core/Math.h"
#include "host/render/DrawList.h"
#include "host/ui/UiComponent.h"

namespace host {

class RenderModule;

namespace ui {
// What the interface module hands a graphic to draw itself.
struct DrawContext {
  DrawList* list = nullptr;
  RenderModule* render = nullptr;  // for picture ids; draws happen only with a renderer
  Affine2 toPixels;                // the graphic's layout coordinates to output pixels
  Rect rect;                       // its rectangle in those coordinates
  float alpha = 1;                 // product of the groups above
  int order = 0;                   // the canvas's sorting order
};
}  // namespace ui

class UiGraphic : public UiComponent {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void setStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  // The colour the graphic draws with: color x state tint x group alpha.
  Color drawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            clamp01(color.a) * stateTint_.a * groupAlpha};
  }

  virtual void draw(const ui::DrawContext& context) = 0;

 protected:
  UiGraphic() : UiComponent(Kind::Graphic) {}

 private:
  Color stateTint_ = Color::white();
};

}  // namespace host
