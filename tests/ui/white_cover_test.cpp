// The full-screen cover and the level menus: a white cover (a boss's finale flash) goes when a
// panel opens, so the panel is never hidden under it; a black one (on the way to a story scene)
// stays.
#include <gtest/gtest.h>

#include "host/core/Math.h"
#include "ui/BlackScreenUI.h"
#include "ui/MenuWorld.h"

namespace {

TEST(WhiteCover, GoesWhenAPanelOpensWhileABlackCoverStays) {
  const struct {
    host::Color color;
    float alphaAfterPause;
  } cases[] = {{host::Color::white(), 0}, {host::Color::black(), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alphaAfterPause);
    test::MenuWorld w;
    w.play();
    BlackScreenUI* cover = BlackScreenUI::instance.get();
    ASSERT_NE(cover, nullptr);
    cover->Show(0.5f, c.color);
    w.seconds(1);
    ASSERT_FLOAT_EQ(cover->canvas->alpha, 1);
    w.menu->Pause();
    EXPECT_FLOAT_EQ(cover->canvas->alpha, c.alphaAfterPause);
    w.menu->Pause();
  }
}

}  // namespace
