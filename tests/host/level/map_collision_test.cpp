// The static colliders built from tile collision shapes: merging, slopes, flips, one-way tiles.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "MapFixtures.h"
#include "host/level/PolygonTools.h"

using namespace levelfixture;
using host::ColliderKind;
using host::MapCollider;
using host::Rect;
using host::Vec2;

namespace {

std::vector<const MapCollider*> ofKind(const host::MapData& m, ColliderKind kind) {
  std::vector<const MapCollider*> out;
  for (const auto& c : m.colliders)
    if (c.kind == kind) out.push_back(&c);
  return out;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-4f);
  EXPECT_NEAR(r.y, y, 1e-4f);
  EXPECT_NEAR(r.w, w, 1e-4f);
  EXPECT_NEAR(r.h, h, 1e-4f);
}

// The outward normal of each edge of a counter-clockwise polygon.
std::vector<Vec2> normals(const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 e = pts[(i + 1) % pts.size()] - pts[i];
    out.push_back(Vec2{e.y, -e.x}.normalized());
  }
  return out;
}

bool hasNormal(const std::vector<Vec2>& pts, Vec2 n) {
  auto all = normals(pts);
  return std::any_of(all.begin(), all.end(), [&](Vec2 m) { return Vec2::distance(m, n) < 1e-4f; });
}

float totalArea(const host::MapData& m) {
  float sum = 0;
  for (const auto& c : m.colliders)
    sum += c.kind == ColliderKind::Box ? c.box.w * c.box.h : host::polygon::signedArea(c.points);
  return sum;
}

}  // namespace

TEST(MapCollision, SolidBlockMergesIntoMaximalBoxes) {
  // Two full rows of ground with a one-tile step on top and a gap: greedy merging keeps the
  // walking surface in one piece.
  auto m = load(map(6, 3, json::array({tileLayer("Ground", {
                                                                {-1, -1, kFull, -1, -1, -1},
                                                                {kFull, kFull, kFull, kFull, -1, kFull},
                                                                {kFull, kFull, kFull, kFull, -1, kFull},
                                                            })})));
  ASSERT_TRUE(m.ok()) << m.errors[0];
  auto boxes = ofKind(m, ColliderKind::Box);
  ASSERT_EQ(boxes.size(), 3u);
  ASSERT_EQ(m.colliders.size(), 3u);
  std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->box.x + a->box.y * 10 < b->box.x + b->box.y * 10; });
  expectRect(boxes[0]->box, 0, 0, 4, 2);
  expectRect(boxes[1]->box, 5, 0, 1, 2);
  expectRect(boxes[2]->box, 2, 2, 1, 1);
  for (auto* b : boxes) {
    EXPECT_FALSE(b->oneWay);
    EXPECT_EQ(b->layer, 0);
  }
}

TEST(MapCollision, PartialBoxesMergeOnlyWhereTheyLineUp) {
  // Half-height boxes in a row become one; the full tile beside them has another height and stays apart.
  auto m = load(map(4, 1, json::array({tileLayer("Ground", {{kHalfBox, kHalfBox, kHalfBox, kFull}})})));
  auto boxes = ofKind(m, ColliderKind::Box);
  ASSERT_EQ(boxes.size(), 2u);
  std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->box.x < b->box.x; });
  expectRect(boxes[0]->box, 0, 0, 3, 0.5f);
  expectRect(boxes[1]->box, 3, 0, 1, 1);
}

TEST(MapCollision, Slope45HasADiagonalNormal) {
  // A gap between them: side by side the two would join into one peak.
  auto m = load(map(3, 1, json::array({tileLayer("Ground", {{kSlope45, -1, flipped(kSlope45, kFlipH)}})})));
  auto polys = ofKind(m, ColliderKind::Polygon);
  ASSERT_EQ(polys.size(), 2u);
  float h = std::sqrt(0.5f);
  std::sort(polys.begin(), polys.end(), [](auto* a, auto* b) { return a->points[0].x < b->points[0].x; });
  for (auto* p : polys) {
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_GT(host::polygon::signedArea(p->points), 0) << "counter-clockwise";
    EXPECT_TRUE(hasNormal(p->points, {0, -1}));  // the flat underside
  }
  EXPECT_TRUE(hasNormal(polys[0]->points, {-h, h})) << "rises to the right: faces up-left";
  EXPECT_TRUE(hasNormal(polys[1]->points, {h, h})) << "mirrored: faces up-right";
}

TEST(MapCollision, FlipsMoveTheShapeInsideItsCell) {
  // The strip sits in the top-left of the picture, 0.5 wide and 0.25 high.
  struct Case {
    const char* name;
    unsigned flips;
    Rect expected;  // world, cell at the origin
  } cases[] = {
      {"none", 0, {0, 0.75f, 0.5f, 0.25f}},
      {"horizontal", kFlipH, {0.5f, 0.75f, 0.5f, 0.25f}},
      {"vertical", kFlipV, {0, 0, 0.5f, 0.25f}},
      {"diagonal", kFlipD, {0, 0.5f, 0.25f, 0.5f}},
      {"turned 90 clockwise (D+H)", kFlipD | kFlipH, {0.75f, 0.5f, 0.25f, 0.5f}},
      {"turned 180 (H+V)", kFlipH | kFlipV, {0.5f, 0, 0.5f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = load(map(1, 1, json::array({tileLayer("Ground", {{flipped(kStrip, c.flips)}})})));
    ASSERT_EQ(m.colliders.size(), 1u);
    ASSERT_EQ(m.colliders[0].kind, ColliderKind::Box);
    expectRect(m.colliders[0].box, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  }
}

TEST(MapCollision, FlippedPolygonsStayCounterClockwise) {
  for (unsigned flips : {0u, kFlipH, kFlipV, kFlipD, kFlipH | kFlipD, kFlipH | kFlipV | kFlipD}) {
    auto m = load(map(1, 1, json::array({tileLayer("Ground", {{flipped(kRampHigh, flips)}})})));
    ASSERT_EQ(m.colliders.size(), 1u) << flips;
    EXPECT_GT(host::polygon::signedArea(m.colliders[0].points), 0) << flips;
    EXPECT_NEAR(totalArea(m), 0.75f, 1e-4f) << flips;
  }
}

TEST(MapCollision, OneWayTilesStayApartFromSolidOnes) {
  // Property oneWay and class "Through" both mark one-way tiles; they merge with each other only.
  auto m = load(map(5, 1, json::array({tileLayer("Ground", {{kOneWay, kThrough, kOneWay, kFull, kFull}})})));
  ASSERT_TRUE(m.ok());
  ASSERT_EQ(m.colliders.size(), 2u);
  const MapCollider* oneWay = m.colliders[0].oneWay ? &m.colliders[0] : &m.colliders[1];
  const MapCollider* solid = m.colliders[0].oneWay ? &m.colliders[1] : &m.colliders[0];
  ASSERT_TRUE(oneWay->oneWay);
  ASSERT_FALSE(solid->oneWay);
  expectRect(oneWay->box, 0, 0.75f, 3, 0.25f);
  expectRect(solid->box, 3, 0, 2, 1);
}

TEST(MapCollision, SlopePiecesJoinIntoOneRamp) {
  // A gentle ramp drawn over two tiles is one straight slope: one triangle, not two pieces.
  auto m = load(map(2, 1, json::array({tileLayer("Ground", {{kRampLow, kRampHigh}})})));
  ASSERT_EQ(m.colliders.size(), 1u);
  const auto& pts = m.colliders[0].points;
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(totalArea(m), 1.0f, 1e-4f);
  Vec2 n = Vec2{-1, 2}.normalized();  // a rise of 1 over 2
  EXPECT_TRUE(hasNormal(pts, n));
}

TEST(MapCollision, ShapesThatWouldNotStayExactAreNotJoined) {
  // A 45° slope next to a ramp: joining them would bend the surface, so both stay.
  auto m = load(map(2, 1, json::array({tileLayer("Ground", {{kSlope45, kRampHigh}})})));
  EXPECT_EQ(m.colliders.size(), 2u);
  EXPECT_NEAR(totalArea(m), 0.5f + 0.75f, 1e-4f);
}

TEST(MapCollision, ConcaveOutlinesBecomeConvexPieces) {
  auto m = load(map(1, 1, json::array({tileLayer("Ground", {{kCorner}})})));
  ASSERT_TRUE(m.ok());
  ASSERT_GE(m.colliders.size(), 2u);
  for (const auto& c : m.colliders) {
    ASSERT_EQ(c.kind, ColliderKind::Polygon);
    EXPECT_TRUE(host::polygon::isConvex(c.points));
  }
  EXPECT_NEAR(totalArea(m), 0.75f, 1e-4f);
}

TEST(MapCollision, CirclesKeepTheirCell) {
  auto m = load(map(2, 2, json::array({tileLayer("Ground", {{-1, kBall}, {-1, -1}})})));
  ASSERT_EQ(m.colliders.size(), 1u);
  const auto& c = m.colliders[0];
  ASSERT_EQ(c.kind, ColliderKind::Circle);
  EXPECT_NEAR(c.radius, 0.25f, 1e-5f);
  EXPECT_NEAR(c.center.x, 1.5f, 1e-5f);
  EXPECT_NEAR(c.center.y, 1.5f, 1e-5f);
  EXPECT_EQ(c.cellX, 1);
  EXPECT_EQ(c.cellY, 1);
}

TEST(MapCollision, LayerChoicesAndSeparateTiles) {
  json off = tileLayer("Decor", {{kFull, kFull}});
  off["properties"] = {{{"name", "collision"}, {"type", "bool"}, {"value", false}}};
  json ground = tileLayer("Ground", {{kFull, kHalfBox}});
  ground["offsetx"] = 32;  // half a tile to the right
  host::MapLoadOptions options;
  options.keepTileSeparate = [](const host::TileInfo& t) { return t.id == kHalfBox; };
  auto m = load(map(2, 1, json::array({off, ground})), options);
  ASSERT_TRUE(m.ok());
  ASSERT_EQ(m.colliders.size(), 2u) << "nothing from the layer with collision = false";
  for (const auto& c : m.colliders) EXPECT_EQ(c.layer, 1);
  auto separate = std::find_if(m.colliders.begin(), m.colliders.end(), [](auto& c) { return c.cellX >= 0; });
  ASSERT_NE(separate, m.colliders.end());
  EXPECT_EQ(separate->cellX, 1);
  EXPECT_EQ(separate->tile.tileId, kHalfBox);
  expectRect(separate->box, 1.5f, 0, 1, 0.5f);
}

TEST(MapCollision, RealTerrainTilesetSlopesJoinExactly) {
  // The game's own tileset: every slope outline must give valid pieces, and the multi-tile
  // slopes must join up as the art intends (the surfaces meet exactly at the tile seams).
  std::string tileset = std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/tiles/terrain.tsj";
  std::ifstream probe(tileset);
  if (!probe) GTEST_SKIP() << "no terrain tileset yet";
  json ref = {{"firstgid", 1}, {"source", tileset}};
  auto bySvg = [&](const host::MapData& m, const std::string& name) -> long long {
    for (const auto& t : m.tilesets[0].tiles)
      if (t.properties.getString("svg").find(name) != std::string::npos) return t.id;
    return -1;
  };
  auto probeMap = load(map(1, 1, json::array(), json::array({ref})));
  ASSERT_TRUE(probeMap.ok()) << probeMap.errors[0];
  long long up2 = bySvg(probeMap, "slope20_up_2"), up4 = bySvg(probeMap, "slope20_up_4"),
            up5 = bySvg(probeMap, "slope20_up_5");
  if (up2 < 0 || up4 < 0 || up5 < 0) GTEST_SKIP() << "20° slope tiles not found by name";
  auto m = load(map(3, 1, json::array({tileLayer("Ground", {{up2, up4, up5}})}), json::array({ref})));
  ASSERT_TRUE(m.ok()) << m.errors[0];
  ASSERT_EQ(m.colliders.size(), 1u) << "one straight 20° slope";
  const auto& pts = m.colliders[0].points;
  float best = 90;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 e = pts[(i + 1) % pts.size()] - pts[i];
    if (e.x < -0.5f) best = std::min(best, std::fabs(std::atan2(-e.y, -e.x)) * host::kRad2Deg);
  }
  EXPECT_NEAR(best, 20.0f, 0.1f);
}
