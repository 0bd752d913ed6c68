#include <gtest/gtest.h>

#include <vector>

#include "host/render/DrawList.h"

namespace host {
namespace {

// Submits a mix of kinds and reads back the drawing order by a tag kept in each entry.
TEST(DrawList, SortsByLayerThenOrderThenSubmission) {
  DrawList list;
  struct Item { int layer, order; };
  const Item items[] = {{1, 0}, {0, 5}, {0, -3}, {1, 0}, {-2, 100}, {0, 5}, {1, -1}, {0, 5}};
  // Sprites carry their submission number in the picture id; rects in their width.
  for (int i = 0; i < 8; ++i) {
    const Item& it = items[i];
    if (i % 2 == 0) list.sprite({static_cast<PictureId>(i + 1), {}, {1, 1}, {0, 0}, Color::white(), it.layer, it.order});
    else list.rect({{0, 0, static_cast<float>(i + 1), 1}, Color::white(), true, it.layer, it.order});
  }
  std::vector<int> order;
  for (const auto& c : list.sorted())
    order.push_back(c.kind == DrawList::Kind::Sprite ? static_cast<int>(list.spriteAt(c.index).picture) - 1
                                                     : static_cast<int>(list.rectAt(c.index).rect.w) - 1);
  EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 5, 7, 6, 0, 3}));
}

TEST(DrawList, KeepsVariableDataAndForgetsItOnClear) {
  DrawList list;
  const Vec2 pts[] = {{0, 0}, {1, 1}, {2, 0}};
  list.line(pts, {});
  list.text("Level 3", {});
  list.line(std::span<const Vec2>(pts, 1), {});  // a single point draws nothing
  list.text("", {});
  list.sprite({kNoPicture});
  ASSERT_EQ(list.size(), 2u);
  auto sorted = list.sorted();
  EXPECT_EQ(list.pointsOf(list.lineAt(sorted[0].index)).size(), 3u);
  EXPECT_EQ(list.stringOf(list.textAt(sorted[1].index)), "Level 3");
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.sorted().empty());
}

TEST(Affine2, ComposesLikeNestedTransforms) {
  Affine2 parent = Affine2::trs({10, 0}, 90, {2, 2});
  Affine2 child = Affine2::trs({1, 0}, 0, {-1, 1});
  Vec2 p = (parent * child).apply({1, 0});
  Vec2 q = parent.apply(child.apply({1, 0}));
  EXPECT_NEAR(p.x, q.x, 1e-5);
  EXPECT_NEAR(p.y, q.y, 1e-5);
  EXPECT_NEAR(p.x, 10, 1e-5);  // child point at x 0 -> rotated to +y and doubled: (10, 0)
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(parent.apply({1, 0}).y, 2, 1e-5);
}

}  // namespace
}  // namespace host
