/*
 * Checks the arithmetic between world units, output pixels and 0-to-1 view coordinates, with no
 * renderer involved. Cameras from one small helper are held to exact expected values in one case
 * and to a there-and-back conversion in another; the last covers how resolving against an output
 * size fills in the viewport.
 */
#include <gtest/gtest.h>

#include "host/render/Camera2D.h"

namespace host {
namespace {

Camera2D camera(Vec2 pos, float size, Rect viewport) {
  Camera2D c;
  c.position = pos;
  c.orthographicSize = size;
  c.viewport = viewport;
  return c;
}

TEST(Camera2D, MapsTheViewEdgesWithYUpInTheWorldAndDownOnScreen) {
  Camera2D c = camera({10, 5}, 5, {0, 0, 1280, 720});
  // The size is half the view's height: 720 pixels over 2 * 5 units gives 72.
  EXPECT_FLOAT_EQ(c.pixelsPerUnit(), 72);
  EXPECT_EQ(c.worldToScreen({10, 5}), (Vec2{640, 360}));
  EXPECT_EQ(c.worldToScreen({10, 10}), (Vec2{640, 0})) << "top of the view";
  EXPECT_EQ(c.worldToScreen({10, 0}), (Vec2{640, 720})) << "bottom of the view";
  Rect b = c.worldBounds();
  // Half the width is 5 times the aspect 1280/720, about 8.89, so the left edge is near 1.11.
  EXPECT_NEAR(b.x, 10 - 5 * 1280.0f / 720.0f, 1e-4);
  EXPECT_FLOAT_EQ(b.h, 10);
  EXPECT_NEAR(c.worldToViewport(b.min()).x, 0, 1e-5);
  EXPECT_NEAR(c.worldToViewport(b.min()).y, 0, 1e-5);
  EXPECT_NEAR(c.worldToViewport(b.max()).x, 1, 1e-5);
  EXPECT_NEAR(c.worldToViewport(b.max()).y, 1, 1e-5);
}

TEST(Camera2D, WorldScreenRoundTrip) {
  const Camera2D cams[] = {camera({0, 0}, 5, {0, 0, 1280, 720}), camera({-33.5f, 12}, 2.25f, {0, 0, 2560, 1440}),
                           camera({100, -7}, 9, {320, 40, 640, 480})};
  const Vec2 points[] = {{0, 0}, {3.25f, -1.5f}, {-120, 40}, {101, -6.5f}};
  for (const Camera2D& c : cams)
    for (Vec2 p : points) {
      Vec2 back = c.screenToWorld(c.worldToScreen(p));
      EXPECT_NEAR(back.x, p.x, 1e-3) << c.position.x;
      EXPECT_NEAR(back.y, p.y, 1e-3) << c.position.x;
    }
}

TEST(Camera2D, AnEmptyViewportTakesTheWholeOutput) {
  Camera2D c;
  Camera2D r = c.resolved({800, 600});
  EXPECT_EQ(r.viewport.w, 800);
  EXPECT_EQ(r.viewport.h, 600);
  Camera2D offset = camera({0, 0}, 5, {100, 50, 400, 300}).resolved({800, 600});
  EXPECT_EQ(offset.viewport.x, 100) << "a set viewport is kept";
  // The viewport's centre in output pixels: 100 + 400 / 2 and 50 + 300 / 2.
  EXPECT_EQ(offset.worldToScreen({0, 0}), (Vec2{300, 200}));
}

}  // namespace
}  // namespace host
