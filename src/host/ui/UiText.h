#pragma once
// A text label placed in its rectangle by its alignment (UpperLeft ... LowerRight). Lines break at
// '\n' only. fontSize is the glyph height in canvas units, so text grows with the canvas. Labels do
// not catch pointers unless raycastTarget is set, so a caption over or beside a button never takes
// its touches.
#include <string>
#include <string_view>

#include "host/core/Fields.h"
#include "host/ui/UiGraphic.h"

namespace host {

class UiText : public UiGraphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
  };

  std::string text;
  float fontSize = 24;
  Alignment alignment = Alignment::UpperLeft;
  template <class V>
  void fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("alignment", alignment);
    v("raycastTarget", raycastTarget);
  }

  UiText() { raycastTarget = false; }
  // Replaces the text in place (no new buffer once it has grown to the longest text shown).
  void setText(std::string_view value) { text.assign(value); }
  void draw(const ui::DrawContext& context) override;
};

// Data may name the alignment ("MiddleCenter") or give its number (4).
bool readValue(const Json& j, UiText::Alignment& v, FieldContext& ctx, std::string& why);

}  // namespace host
