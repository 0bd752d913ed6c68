#include "host/components/HouseAdOverlay.h"

#include <cmath>
#include <cstdio>

#include "host/ads/HouseAdService.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/render/DrawList.h"

namespace host {

HouseAdOverlay::HouseAdOverlay(HouseAdService& service) : service_(service) {
  Engine::instance().addModule(this);
  // The painter is added only if a RenderModule already exists, so construct the overlay after it.
  if (RenderModule* r = RenderModule::current())
    r->addOverlayPainter([this](DrawList& list, Vec2 out) { paint(list, out.x, out.y); });
}

HouseAdOverlay::~HouseAdOverlay() {
  if (Engine* e = Engine::ifRunning()) e->removeModule(this);
}

void HouseAdOverlay::frameStart() {
  const HouseAdView& v = service_.view();
  if (!v.cardVisible && !v.bannerVisible) return;
  // The overlay reads the player's own input: the game's may be held while a card covers it.
  Input& input = Keyboard::live();
  if (v.cardVisible) {
    if (closeKeys_[0] == Input::kUnknownKey)
      closeKeys_ = {input.keyId("Escape"), input.keyId("AC Back"), input.keyId("Pad B")};
    for (KeyId key : closeKeys_)
      if (input.pressed(key)) service_.pressClose();
  }
  for (const Pointer& p : input.pointers())
    if (p.pressed) service_.tapAt(p.reference.x, p.reference.y);
}

void HouseAdOverlay::paint(DrawList& list, float w, float h) {
  const HouseAdView& v = service_.view();
  if (!v.cardVisible && !v.bannerVisible) return;
  // The view is laid out on the 1280x720 reference; the output may be any size.
  const float s = h / 720.0f;
  const float ox = (w - 1280.0f * s) * 0.5f;
  auto toScreen = [&](Rect r) { return Rect{ox + r.x * s, r.y * s, r.w * s, r.h * s}; };
  const int layer = 1000;  // above every interface layer
  // Text centred on a point of the reference layout.
  auto centred = [&](std::string_view text, Vec2 at, float size, int order) {
    TextDraw t;
    t.position = {ox + at.x * s, at.y * s};
    t.size = size * s;
    t.align = HAlign::Center;
    t.valign = VAlign::Middle;
    t.sortingLayer = layer;
    t.order = order;
    list.text(text, t);
  };
  if (v.bannerVisible) {
    list.rect({toScreen(v.banner), v.bannerColor, true, layer, 0, Space::Screen});
    centred("Ridgeline - play on!", v.banner.center(), 28, 1);
  }
  if (!v.cardVisible) return;
  list.rect({{0, 0, w, h}, {0, 0, 0, 0.6f}, true, layer, 10, Space::Screen});
  list.rect({toScreen(v.card), {0.13f, 0.16f, 0.22f, 1}, true, layer, 11, Space::Screen});
  list.rect({toScreen(v.card), {0.95f, 0.8f, 0.3f, 1}, false, layer, 12, Space::Screen});
  centred(v.title, {v.card.x + v.card.w * 0.5f, v.card.y + v.card.h * 0.4f}, 44, 13);
  if (v.cardKind == AdFormat::Rewarded) {
    if (v.rewardEarned)
      std::snprintf(countdown_, sizeof countdown_, "Reward earned");
    else
      std::snprintf(countdown_, sizeof countdown_, "Reward in %d", static_cast<int>(std::ceil(v.countdownSecondsLeft)));
    centred(countdown_, {v.card.x + v.card.w * 0.5f, v.card.y + v.card.h * 0.6f}, 32, 13);
  }
  // Until it may be closed, the button counts the seconds down in grey.
  const bool closable = v.closeSecondsLeft <= 0;
  const Color button = closable ? Color{0.85f, 0.25f, 0.25f, 1} : Color{0.4f, 0.4f, 0.45f, 1};
  list.rect({toScreen(v.closeButton), button, true, layer, 14, Space::Screen});
  if (closable) {
    centred("X", v.closeButton.center(), 36, 15);
  } else {
    std::snprintf(closeIn_, sizeof closeIn_, "%d", static_cast<int>(std::ceil(v.closeSecondsLeft)));
    centred(closeIn_, v.closeButton.center(), 36, 15);
  }
}

}  // namespace host
