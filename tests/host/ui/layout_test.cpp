// Layout: anchors, pivots and sizes on a 16:9 output and on a wider, larger phone output.
#include <gtest/gtest.h>

#include "UiTestWorld.h"

namespace {
using namespace host;
using uitest::UiWorld;

void expectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

RectTransform* place(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->addComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

struct Output {
  Vec2 pixels;
  float canvasWidth;  // 720 high, as wide as the shape asks
};

class Layout : public ::testing::TestWithParam<Output> {};

TEST_P(Layout, AnchorsPivotsAndSizesFollowTheCanvas) {
  const Output out = GetParam();
  UiWorld w(out.pixels);
  const float W = out.canvasWidth, k = out.pixels.y / 720;
  EXPECT_NEAR(Canvas::scaleFactor(), k, 1e-5f);
  EXPECT_NEAR(Canvas::size().x, W, 0.01f);

  GameObject* canvas = w.canvas();
  auto& engine = w.world.engine();
  // Pinned to the top-right corner by its own top-right corner.
  GameObject* corner = engine.createObject("Corner", canvas);
  RectTransform* cornerRect = place(corner, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  // A bar along the bottom, 20 in from each side, 80 high, 10 up.
  GameObject* bar = engine.createObject("Bar", canvas);
  RectTransform* barRect = place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80});
  // Children of the bar: the left half, and one without a RectTransform that fills it.
  RectTransform* half = place(engine.createObject("Half", bar), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* fill = engine.createObject("Fill", bar);
  RectTransform* inFill = place(engine.createObject("InFill", fill), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, 0}, {10, 10});
  // Halved about its bottom-left pivot; its child shrinks with it.
  GameObject* small = engine.createObject("Small", canvas);
  RectTransform* smallRect = place(small, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
  small->transform().setLocalScale({0.5f, 0.5f, 1});
  RectTransform* smallChild = place(engine.createObject("Child", small), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});

  expectRect(cornerRect->canvasRect(), {W - 110, 650, 100, 50}, "corner");
  expectRect(cornerRect->screenRect(), {(W - 110) * k, 20 * k, 100 * k, 50 * k}, "corner on screen");
  expectRect(barRect->canvasRect(), {20, 10, W - 40, 80}, "bar");
  expectRect(half->canvasRect(), {20, 10, (W - 40) / 2, 80}, "half");
  expectRect(inFill->canvasRect(), {W / 2 - 5, 45, 10, 10}, "centre of the bar");
  expectRect(smallRect->canvasRect(), {W / 2, 360, 100, 50}, "scaled");
  expectRect(smallChild->canvasRect(), {W / 2 + 90, 400, 10, 10}, "child of scaled");

  // Following a point on screen: the pivot (top-right corner) lands on the pixel.
  cornerRect->placeAtScreenPoint({300 * k, 200 * k});
  Rect s = cornerRect->screenRect();
  EXPECT_NEAR(s.x + s.w, 300 * k, 0.01f);
  EXPECT_NEAR(s.y, 200 * k, 0.01f);
  // The module lays out for the same output and hits what it laid out.
  w.step();
  EXPECT_EQ(w.ui->outputSize(), out.pixels);
  small->addComponent<UiImage>();
  w.step();
  EXPECT_EQ(w.ui->widgetAt({(W / 2 + 50) * k, (720 - 385) * k}), small);
  EXPECT_EQ(w.ui->widgetAt({(W / 2 + 150) * k, (720 - 385) * k}), nullptr);  // in its unscaled area only
}

INSTANTIATE_TEST_SUITE_P(TwoOutputs, Layout,
                         ::testing::Values(Output{{1280, 720}, 1280}, Output{{2400, 1080}, 1600}));

TEST(LayoutRect, ASizeSqueezedPastNothingStaysEmpty) {
  RectTransform r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {-300, -50};
  Rect got = r.rectIn({0, 0, 200, 100});
  EXPECT_EQ(got.w, 0);
  EXPECT_EQ(got.h, 50);
  EXPECT_NEAR(got.x, 100, 1e-4f);  // still centred on the pivot
}

TEST(LayoutRect, AWidgetOutsideAnyCanvasHasNoPlace) {
  UiWorld w;
  GameObject* loose = w.world.create("Loose");
  RectTransform* r = place(loose, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
  expectRect(r->canvasRect(), {0, 0, 0, 0}, "loose");
  r->placeAtScreenPoint({100, 100});
  EXPECT_EQ(r->anchoredPosition, (Vec2{5, 5}));
}

}  // namespace
