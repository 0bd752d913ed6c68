/*
 * Reads an alignment from data and turns the label's rectangle into one positioned text entry in
 * the draw list. The alignment's number does double duty: it is the index into the name table and
 * the cell of a 3 by 3 grid.
 */
#include "host/ui/UiText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace host {

bool readValue(const Json& j, UiText::Alignment& v, FieldContext&, std::string& why) {
  // Must keep the order of UiText::Alignment, because the index found is cast straight to it.
  static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  if (j.is_string()) {
    for (int i = 0; i < 9; ++i)
      if (j.get<std::string>() == names[i]) {
        v = static_cast<UiText::Alignment>(i);
        return true;
      }
  } else if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
    v = static_cast<UiText::Alignment>(j.get<int>());
    return true;
  }
  why = "expected an alignment such as \"UpperLeft\" or \"MiddleCenter\" (0 to 8)";
  return false;
}

void UiText::draw(const ui::DrawContext& cx) {
  if (text.empty()) return;
  Color c = drawColor(cx.alpha);
  if (!(c.a > 0)) return;
  // Pixels per canvas unit along the label's height (the canvas scale times any object scale).
  float unit = std::hypot(cx.toPixels.c, cx.toPixels.d);
  float size = std::clamp(fontSize, 0.0f, 1000.0f) * unit;
  // Text under one pixel high is skipped; written as a negation so that a NaN size is skipped too.
  if (!(size >= 1)) return;
  int a = std::clamp(static_cast<int>(alignment), 0, 8);
  int column = a % 3, row = a / 3;  // row 0 is the top
  const Rect& r = cx.rect;
  // The rectangle's y grows upwards. MiddleRight (5) gives column 2, row 1: the anchor is x + w, y
  // + h / 2.
  Vec2 anchor{r.x + r.w * 0.5f * static_cast<float>(column), r.y + r.h * (1.0f - 0.5f * static_cast<float>(row))};
  TextDraw d;
  d.position = cx.toPixels.apply(anchor);
  d.size = size;
  d.color = c;
  d.align = column == 0 ? HAlign::Left : column == 1 ? HAlign::Center : HAlign::Right;
  d.valign = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
  d.order = cx.order;
  d.space = Space::Screen;
  cx.list->text(text, d);
}

}  // namespace host
