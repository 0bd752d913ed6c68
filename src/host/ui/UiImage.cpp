/*
 * Draws an image as a sprite or, with no sprite set, as a plain rectangle through drawPlain. draw
 * first drops what would be invisible, then looks up the picture, fits the rectangle and queues
 * one draw on the context's list. The picture id and natural size are kept between draws until the
 * sprite name changes.
 */
#include "host/ui/UiImage.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "host/components/Rendering.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {
Fill toFill(UiImage::FillMethod m) {
  switch (m) {
    case UiImage::FillMethod::Horizontal: return Fill::Horizontal;
    case UiImage::FillMethod::Vertical: return Fill::Vertical;
    case UiImage::FillMethod::Radial: return Fill::Radial;
    case UiImage::FillMethod::None: break;
  }
  return Fill::None;
}
}  // namespace

bool readValue(const Json& j, UiImage::FillMethod& v, FieldContext&, std::string& why) {
  static const char* names[] = {"None", "Horizontal", "Vertical", "Radial"};
  if (j.is_string()) {
    // The index is cast to the enum, so the names must stay in the enum's order: "Vertical" is 2.
    for (int i = 0; i < 4; ++i)
      if (j.get<std::string>() == names[i]) {
        v = static_cast<UiImage::FillMethod>(i);
        return true;
      }
  } else if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 4) {
    v = static_cast<UiImage::FillMethod>(j.get<int>());
    return true;
  }
  why = "expected a fill method: \"None\", \"Horizontal\", \"Vertical\" or \"Radial\" (0 to 3)";
  return false;
}

void UiImage::draw(const ui::DrawContext& cx) {
  Color tint = drawColor(cx.alpha);
  // Written as negated comparisons so that NaN is rejected too.
  if (!(tint.a > 0) || !(cx.rect.w > 0) || !(cx.rect.h > 0)) return;
  float amount = 1;
  if (fillMethod != FillMethod::None) {
    amount = fillAmount >= 0 ? std::min(fillAmount, 1.0f) : 0.0f;  // NaN counts as empty
    if (amount <= 0) return;
  }
  if (sprite.empty()) {
    drawPlain(cx, tint, amount);
    return;
  }
  // Comparing names also catches a sprite field written directly, without setSprite. A kNoPicture
  // result is kept as well, so the lookup is not repeated while the name stays the same.
  if (resolvedFor_ != sprite) {
    pictureId_ = cx.render->picture(sprite);
    resolvedFor_.assign(sprite);
    // Negative means not asked yet; the size is fetched below only if preserveAspect needs it.
    naturalSize_ = {-1, -1};
  }
  if (pictureId_ == kNoPicture) return;

  Rect r = cx.rect;
  if (preserveAspect) {
    if (naturalSize_.x < 0) naturalSize_ = cx.render->renderer()->pictures().naturalSize(pictureId_);
    if (naturalSize_.x > 0 && naturalSize_.y > 0) {
      // A 50x50 picture in a 200x100 rectangle: k = min(4, 2) = 2, so it is drawn 100x100,
      // starting 50 in from the left.
      float k = std::min(r.w / naturalSize_.x, r.h / naturalSize_.y);
      float w = naturalSize_.x * k, h = naturalSize_.y * k;
      r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
  }
  SpriteDraw d;
  d.picture = pictureId_;
  // The picture's frame starts at its top-left corner with y down; layout coordinates have y up.
  d.transform = cx.toPixels * Affine2{1, 0, 0, -1, r.x, r.y + r.h};
  // With the transform above, (0, 0) lands on the rectangle's top-left corner and (w, h) on its
  // bottom-right.
  d.size = {r.w, r.h};
  d.pivot = {0, 0};
  d.tint = tint;
  d.order = cx.order;
  d.fill = toFill(fillMethod);
  d.fillAmount = amount;
  d.space = Space::Screen;
  cx.list->sprite(d);
}

void UiImage::drawPlain(const ui::DrawContext& cx, Color tint, float amount) {
  Rect r = cx.rect;
  if (fillMethod == FillMethod::Horizontal) r.w *= amount;
  if (fillMethod == FillMethod::Vertical) r.h *= amount;  // from the bottom: y is up here
  if (fillMethod == FillMethod::Radial && amount < 1 && !warnedPlainRadial_) {
    warnedPlainRadial_ = true;
    Log::warning("UiImage on '" + gameObject()->path() + "': a radial fill needs a picture; drawn whole");
  }
  RectDraw d;
  // The map to pixels flips y; bounds puts the corners back in order, giving a positive height.
  d.rect = ui::bounds(cx.toPixels, r);
  d.color = tint;
  d.order = cx.order;
  d.space = Space::Screen;
  cx.list->rect(d);
}

}  // namespace host
