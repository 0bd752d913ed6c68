// Outline clean-up and convex splitting, the part of collision building the physics side relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "host/level/PolygonTools.h"

using host::Vec2;
namespace polygon = host::polygon;

namespace {

// The points run counter-clockwise from angle 0 and the first is not repeated at the end, so the
// signed area is positive.
polygon::Points regular(int n, float radius) {
  polygon::Points pts;
  for (int i = 0; i < n; ++i) {
    float a = 2 * host::kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return pts;
}

}  // namespace

// Each accepted outline must come back as small convex pieces whose areas add up to its own, and
// the broken ones must be refused. The clockwise square expects +1, which requires pieces that run
// counter-clockwise whatever the input's direction.
TEST(PolygonTools, ConvexPiecesCoverTheOutline) {
  struct Case {
    const char* name;
    polygon::Points outline;
    bool ok;
    float area;
  } cases[] = {
      {"clockwise square with a doubled and a collinear point",
       {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0.5f}, {1, 0}}, true, 1},
      {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, 3},
      {"16-gon (over the 8-point limit)", regular(16, 1), true, polygon::signedArea(regular(16, 1))},
      {"bow tie (crosses itself)", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false, 0},
      {"all on one line", {{0, 0}, {1, 1}, {2, 2}}, false, 0},
      {"two points", {{0, 0}, {1, 0}}, false, 0},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since all cases share the assertions below.
    SCOPED_TRACE(c.name);
    std::vector<polygon::Points> pieces;
    ASSERT_EQ(polygon::convexPieces(c.outline, polygon::kMaxPieceVertices, 1e-3f, 1e-3f, pieces), c.ok);
    // A refused outline has no pieces worth measuring, so its area of 0 in the table is a mere
    // filler.
    if (!c.ok) continue;
    float area = 0;
    for (const auto& p : pieces) {
      EXPECT_TRUE(polygon::isConvex(p));
      EXPECT_LE(p.size(), polygon::kMaxPieceVertices);
      // The areas are signed, so a piece wound the wrong way would lower the sum and show up in
      // the final check.
      area += polygon::signedArea(p);
    }
    EXPECT_NEAR(area, c.area, 1e-4f);
  }
}

TEST(PolygonTools, MergeJoinsOnlyConvexUnions) {
  // Two triangles of a square join; a square touching them only at a corner stays apart.
  std::vector<polygon::Points> pieces = {
      {{0, 0}, {1, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {0, 1}},
      {{1, 1}, {2, 1}, {2, 2}, {1, 2}},
  };
  // The list is changed in place, and the joined square is then found in the first slot.
  polygon::mergeConvex(pieces, 8, 1e-3f, 1e-3f, 1e-3f);
  ASSERT_EQ(pieces.size(), 2u);
  // Four points mean that the shared diagonal has gone from the outline.
  EXPECT_EQ(pieces[0].size(), 4u);
  EXPECT_NEAR(polygon::signedArea(pieces[0]), 1, 1e-6f);

  // The second box is twice as high, so only half of its left edge touches the first one. Joined,
  // they would form an L, which is not convex.
  std::vector<polygon::Points> ell = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 2}, {1, 2}}};
  polygon::mergeConvex(ell, 8, 1e-3f, 1e-3f, 1e-3f);
  EXPECT_EQ(ell.size(), 2u) << "edges only partly shared";
}
