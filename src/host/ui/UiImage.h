#pragma once
// A picture filling its rectangle, or a plain coloured rectangle when no picture is set (panels,
// covers). The fill shows part of it: Horizontal from the left, Vertical from the bottom, Radial
// clockwise from the top (cool-down dials); fillAmount 0..1. preserveAspect keeps the picture's
// own shape, centred in the rectangle.
#include <string>
#include <string_view>

#include "host/core/Fields.h"
#include "host/ui/UiGraphic.h"

namespace host {

class UiImage : public UiGraphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  std::string sprite;  // picture file under the assets (SVG or PNG); empty: a plain rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  bool preserveAspect = false;
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
    v("raycastTarget", raycastTarget);
  }

  void setSprite(std::string_view path) { sprite.assign(path); }
  void draw(const ui::DrawContext& context) override;

 private:
  void drawPlain(const ui::DrawContext& context, Color tint, float amount);
  PictureId pictureId_ = kNoPicture;
  std::string resolvedFor_;
  Vec2 naturalSize_{0, 0};
  bool warnedPlainRadial_ = false;
};

// Data may name the fill by its name ("Radial") or its number (3).
bool readValue(const Json& j, UiImage::FillMethod& v, FieldContext& ctx, std::string& why);

}  // namespace host
