// Splitting outlines into convex pieces: every piece usable by the simulation, together covering
// exactly the outline; broken outlines refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/physics/ConvexSplit.h"

namespace host::physics {
namespace {

// The number of pieces is a range, because a concave outline can be cut in several valid ways and
// the test should not depend on which one is chosen.
struct Outline {
  const char* name;
  std::vector<Vec2> points;
  size_t minPieces, maxPieces;
  // GoogleTest finds this friend through the argument's type and prints the case name instead of
  // the raw bytes of the struct.
  friend void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }
};

// Goes counter-clockwise without repeating the first point, so the result is itself a valid
// outline.
std::vector<Vec2> regular(int n, float radius) {
  std::vector<Vec2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// The instantiated tests are registered under the prefix "Shapes/", which keeps them apart from
// the plain tests below that also use this suite name.
class SplitOutlines : public ::testing::TestWithParam<Outline> {};

TEST_P(SplitOutlines, PiecesAreUsableAndCoverTheOutlineExactly) {
  const Outline& o = GetParam();
  std::vector<std::vector<Vec2>> pieces;
  std::string error;
  ASSERT_TRUE(splitIntoConvex(o.points, pieces, error)) << error;
  EXPECT_GE(pieces.size(), o.minPieces);
  EXPECT_LE(pieces.size(), o.maxPieces);
  float total = 0;
  for (const auto& piece : pieces) {
    // Usable means more than convex here: the winding, the spacing of points and the vertex count
    // are checked too, as the rules test further down shows.
    EXPECT_TRUE(isUsableConvexPiece(piece));
    // Usable pieces run counter-clockwise and add positive areas, while an outline may be
    // clockwise. That is why the comparison takes the absolute value of the outline's area.
    total += signedArea(piece);
  }
  // All pieces are made of the outline's own points, so equal area means no gaps and no overlaps.
  EXPECT_NEAR(total, std::fabs(signedArea(o.points)), 1e-4f);
}

// The counts for the regular shapes follow from the limit of 8 vertices. An n-gon is worth n - 2
// triangles and a full piece holds 6 of them, so 12 sides need 10 / 6, rounded up to 2 pieces, and
// 40 sides need 38 / 6, rounded up to 7. The lambda turns each case name into the test's name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SplitOutlines,
    ::testing::Values(
        Outline{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        Outline{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        Outline{"RepeatedAndStraightPointsDropped", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        Outline{"LShape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 2, 3},
        Outline{"UShape", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 3, 4},
        Outline{"TwelveSidedConvex", regular(12, 2), 2, 2}, Outline{"FortySidedConvex", regular(40, 5), 7, 7},
        Outline{
            "StairsOfTiles", {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, 2, 5},
        Outline{
            "Star",
            {{0, 3}, {1, 1}, {3, 1}, {1.5f, -0.5f}, {2, -3}, {0, -1.5f}, {-2, -3}, {-1.5f, -0.5f}, {-3, 1}, {-1, 1}},
            3,
            8}),
    [](const ::testing::TestParamInfo<Outline>& p) { return std::string(p.param.name); });

TEST(SplitOutlines, BrokenOutlinesAreRefusedWithAReason) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The fourth outline has two edges that cross near (1.33, 1.33). In the fifth, the point (2, 0)
  // lies on the bottom edge, so touching counts as much as crossing.
  struct Case {
    std::vector<Vec2> points;
    const char* reason;
  } cases[] = {
      {{{0, 0}, {1, 0}}, "at least 3 points"},
      {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
      {{{0, 0}, {0.001f, 0}, {0, 0.001f}}, "no area"},
      {{{0, 0}, {4, 4}, {4, 0}, {0, 2}}, "crosses or touches itself"},
      {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "crosses or touches itself"},
      {{{0, 0}, {nan, 0}, {1, 1}}, "non-finite"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Vec2>> pieces;
    std::string error;
    EXPECT_FALSE(splitIntoConvex(c.points, pieces, error)) << c.reason;
    // Only a fragment of the message is compared, so the wording around it may change, but these
    // phrases must stay.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refusal must not leave half-finished pieces behind for the caller.
    EXPECT_TRUE(pieces.empty());
  }
}

// Each refused list breaks one rule, next to a plain triangle that keeps them all.
TEST(SplitOutlines, UsablePieceRules) {
  EXPECT_TRUE(isUsableConvexPiece(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_FALSE(isUsableConvexPiece(std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}}));             // clockwise
  EXPECT_FALSE(isUsableConvexPiece(std::vector<Vec2>{{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}}));  // straight run
  EXPECT_FALSE(isUsableConvexPiece(std::vector<Vec2>{{0, 0}, {0.002f, 0}, {0, 1}}));        // points too close
  EXPECT_FALSE(isUsableConvexPiece(regular(9, 1)));                                         // over the vertex limit
}

TEST(CleanChain, DropsRepeatsAndRefusesTooFewPoints) {
  std::vector<Vec2> cleaned;
  std::string error;
  // The flag says whether the chain is a closed loop. Of points that nearly coincide the first is
  // kept, so (1, 0.001) goes and (1, 0) stays.
  ASSERT_TRUE(cleanChain(std::vector<Vec2>{{0, 0}, {0, 0}, {1, 0}, {1, 0.001f}, {2, 1}}, false, cleaned, error));
  EXPECT_EQ(cleaned, (std::vector<Vec2>{{0, 0}, {1, 0}, {2, 1}}));
  ASSERT_TRUE(cleanChain(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, cleaned, error));
  // The output vector still held three points from the call before, so this size also shows that
  // the result replaces them.
  EXPECT_EQ(cleaned.size(), 3u);  // the closing repeat of a loop is dropped
  // Both points are the same, so one is left, and an open chain needs two.
  EXPECT_FALSE(cleanChain(std::vector<Vec2>{{1, 1}, {1, 1}}, false, cleaned, error));
  EXPECT_NE(error.find("at least 2"), std::string::npos);
  // Once the closing repeat is dropped only two points remain, too few for a loop.
  EXPECT_FALSE(cleanChain(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 0}}, true, cleaned, error));
  EXPECT_NE(error.find("at least 3"), std::string::npos);
}

}  // namespace
}  // namespace host::physics
