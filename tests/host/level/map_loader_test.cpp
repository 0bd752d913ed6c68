// Map, tileset and tile layer reading: world convention, flips, encodings, groups, tilesets.
#include <fstream>

#include "MapFixtures.h"
#include "host/level/PolygonTools.h"

using namespace levelfixture;
using host::Color;
using host::TileRef;
using host::Vec2;

// Properties arrive as a list of name, type and value entries, and the loader turns them into a
// set that typed getters query by name. The integer entry is there to prove that a float getter
// also accepts it.
TEST(MapLoader, ReadsMapSettingsAndTypedProperties) {
  json m = map(3, 2, json::array());
  // Eight hex digits put alpha first: 80 is the alpha (128 / 255) and 11, 22, 33 are red, green
  // and blue. Read as RGBA, red would come out as 0x80 and both channel checks below would fail.
  m["backgroundcolor"] = "#80112233";
  m["properties"] = {{{"name", "music"}, {"type", "string"}, {"value", "level1"}},
                     {{"name", "cameraMinX"}, {"type", "float"}, {"value", 1.5}},
                     {{"name", "cameraMaxX"}, {"type", "int"}, {"value", 40}}};
  auto data = load(m);
  ASSERT_TRUE(data.ok());
  EXPECT_EQ(data.width, 3);
  EXPECT_EQ(data.height, 2);
  EXPECT_EQ(data.tileWidth, 64);
  ASSERT_TRUE(data.hasBackgroundColor);
  EXPECT_NEAR(data.backgroundColor.a, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(data.backgroundColor.r, 0x11 / 255.0f, 1e-6f);
  EXPECT_EQ(data.properties.getString("music"), "level1");
  EXPECT_FLOAT_EQ(data.properties.getFloat("cameraMinX"), 1.5f);
  EXPECT_FLOAT_EQ(data.properties.getFloat("cameraMaxX"), 40.0f) << "ints read as floats too";
}

// The layer lists its rows from the top, while at(x, y) counts y from the bottom, so list row i of
// h rows is read back at y = h - 1 - i. With two rows, row 0 lands at y = 1 and row 1 at y = 0.
TEST(MapLoader, CellsAreStoredBottomRowFirstWithTheirFlips) {
  // Cells are given as tile ids with -1 for an empty one, and flipped() combines an id with flag
  // bits. Between them the two flipped cells use all three flags.
  auto m = load(map(3, 2, json::array({tileLayer("Ground", {
                                                                {kSlope45, -1, flipped(kStrip, kFlipH | kFlipD)},
                                                                {kFull, flipped(kFull, kFlipV), -1},
                                                            })})));
  ASSERT_TRUE(m.ok());
  const auto* layer = m.findTileLayer("Ground");
  // The lookup returns a pointer, so this has to be an ASSERT: the test must stop before the layer
  // is dereferenced below.
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->width, 3);
  ASSERT_EQ(layer->height, 2);
  EXPECT_EQ(layer->at(0, 0).tileId, kFull);
  EXPECT_TRUE(layer->at(1, 0).flipV);
  EXPECT_TRUE(layer->at(2, 0).empty());
  EXPECT_EQ(layer->at(0, 1).tileId, kSlope45) << "the editor's top row is the highest";
  const TileRef& turned = layer->at(2, 1);
  EXPECT_EQ(turned.tileId, kStrip);
  // The clear vertical flag matters as much as the two set ones, since it shows that the flag bits
  // are told apart.
  EXPECT_TRUE(turned.flipH && turned.flipD && !turned.flipV);
  // The whole reference is passed in, flips included, and they must not disturb which tile is
  // found.
  EXPECT_EQ(m.tileInfo(turned)->id, kStrip);
}

TEST(MapLoader, Base64DataReadsLikeAList) {
  // The editor's uncompressed Base64 for gids 1, 0x80000002, 0, 0xC0000001 (a 2 x 2 layer).
  json layer = {{"type", "tilelayer"}, {"name", "L"}, {"width", 2}, {"height", 2}, {"encoding", "base64"},
                {"compression", ""}, {"data", "AQAAAAIAAIAAAAAAAQAAwA=="}};
  auto m = load(map(2, 2, json::array({layer})));
  // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
  // after a clean load.
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const auto& l = m.tileLayers[0];
  // The first two gids form the top row, y = 1. A gid is the tile id plus the tileset's first gid,
  // here 1, so gid 1 is tile 0 and 0x80000002 is tile 1 with the horizontal flag. Gid 0 means an
  // empty cell.
  EXPECT_EQ(l.at(0, 1).tileId, 0);
  EXPECT_EQ(l.at(1, 1).tileId, 1);
  EXPECT_TRUE(l.at(1, 1).flipH);
  EXPECT_TRUE(l.at(0, 0).empty());
  EXPECT_TRUE(l.at(1, 0).flipH && l.at(1, 0).flipV);
}

// A layer inside a group ends up with the combined values of both: offsets add, opacities and
// tints multiply, and a hidden group hides a child that is visible itself.
TEST(MapLoader, GroupsPassOnOffsetOpacityTintAndVisibility) {
  json inner = tileLayer("Ground", {{kFull}});
  inner["offsetx"] = 32;
  inner["opacity"] = 0.5;
  inner["tintcolor"] = "#ff0000";
  inner["properties"] = {{{"name", "depth"}, {"type", "int"}, {"value", 3}}};
  json group = {{"type", "group"}, {"name", "Front"}, {"offsetx", 64}, {"offsety", -128}, {"opacity", 0.5},
                {"tintcolor", "#8000ff00"}, {"visible", false}, {"layers", json::array({inner})}};
  // This layer follows the group at the top level, which gives the nested tile layer something to
  // be ordered against.
  json objects = {{"type", "objectgroup"}, {"name", "Things"}, {"objects", json::array()}};
  auto m = load(map(1, 1, json::array({group, objects})));
  ASSERT_TRUE(m.ok()) << m.errors[0];
  ASSERT_EQ(m.tileLayers.size(), 1u);
  const auto& l = m.tileLayers[0];
  EXPECT_EQ(l.groupPath, "Front");
  EXPECT_FALSE(l.visible);
  // Group 0.5 times layer 0.5.
  EXPECT_FLOAT_EQ(l.opacity, 0.25f);
  // Channel by channel, opaque red times half-transparent green leaves no red, green or blue. Only
  // the alpha survives, 1 * 128 / 255.
  EXPECT_EQ(l.tint, (Color{0, 0, 0, 128 / 255.0f}));
  // Across, 64 + 32 = 96 pixels, which is 1.5 units of 64 pixels. Down, -128 pixels means up, so
  // the result is +2.
  EXPECT_EQ(l.offset, (Vec2{1.5f, 2.0f})) << "pixels to units, y up";
  EXPECT_EQ(l.properties.getInt("depth"), 3);
  EXPECT_LT(l.drawOrder, m.objectLayers[0].drawOrder);
  // The hidden layer still yields its collider, and the box is moved by the same combined offset
  // as the tiles.
  ASSERT_EQ(m.colliders.size(), 1u);
  EXPECT_EQ(m.colliders[0].box.x, 1.5f);
  EXPECT_EQ(m.colliders[0].box.y, 2.0f);
}

TEST(MapLoader, ExternalTilesetIsFoundRelativeToTheMap) {
  auto m = host::MapLoader::load(std::string(LEVEL_TEST_DATA) + "/maps/external.tmj");
  ASSERT_TRUE(m.ok()) << m.errors[0];
  ASSERT_EQ(m.tilesets.size(), 2u);
  const auto& ext = m.tilesets[0];
  // The tileset keeps its path as the map wrote it, while the image path below is resolved, with
  // no ".." left in it.
  EXPECT_EQ(ext.source, "../tiles/ext.tsj");
  EXPECT_TRUE(ext.isImageCollection());
  // tile() looks up by id, not by position in a list, because an image collection may have gaps
  // between its ids.
  const auto* wide = ext.tile(3);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->image, std::string(LEVEL_TEST_DATA) + "/tiles/png/wide.png") << "relative to the tileset file";
  EXPECT_EQ(wide->width, 128);
  EXPECT_EQ(wide->type, "Wide");
  EXPECT_EQ(wide->properties.getString("svg"), "art/tiles/wide.svg");
  EXPECT_EQ(m.tileLayers[0].at(1, 0).tileId, 3) << "sparse ids of an image collection";

  // A sheet: each tile's rectangle in the image, margin and spacing included.
  const auto& sheet = m.tilesets[1];
  EXPECT_FALSE(sheet.isImageCollection());
  ASSERT_EQ(m.tileLayers[0].at(2, 0).tileset, 1);
  const auto* last = m.tileInfo(m.tileLayers[0].at(2, 0));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->id, 5);
  // Tiles are 16 pixels wide behind a margin of 1, and the step of 18 includes 2 pixels of
  // spacing. Tile 5 sits in column 2 of row 1, so its rectangle starts at x = 1 + 2 * 18 = 37 and
  // y = 1 + 18 = 19.
  EXPECT_EQ(last->sourceRect.x, 1 + 2 * 18);
  EXPECT_EQ(last->sourceRect.y, 1 + 18);
  EXPECT_EQ(last->sourceRect.w, 16);
  ASSERT_EQ(m.colliders.size(), 1u);
}

// The layer spans editor columns -16 to 15 and rows -2 to 1. Shifting its bottom-left cell to the
// origin makes x = column + 16 and y = 1 - row, and objects must be shifted by the same amount to
// stay on their tiles.
TEST(MapLoader, InfiniteMapsPutTheBottomLeftOfTheirChunksAtTheOrigin) {
  json layer = {{"type", "tilelayer"}, {"name", "L"}, {"startx", -16}, {"starty", -2}, {"width", 32}, {"height", 4}};
  json first = json::array(), second = json::array();
  for (int i = 0; i < 16 * 2; ++i) first.push_back(i == 16 ? 1 : 0);  // row 1, column 0 of the chunk
  for (int i = 0; i < 16 * 2; ++i) second.push_back(i == 15 ? 1 : 0);  // row 0, column 15
  layer["chunks"] = {{{"x", -16}, {"y", 0}, {"width", 16}, {"height", 2}, {"data", first}},
                     {{"x", 0}, {"y", -2}, {"width", 16}, {"height", 2}, {"data", second}}};
  // The point lies on the left edge of column -16 and the lower edge of row 1 (pixel y 128), which
  // is exactly the corner that becomes the world origin.
  json objects = {{"type", "objectgroup"},
                  {"name", "O"},
                  {"objects", {{{"id", 1}, {"point", true}, {"x", -16 * 64}, {"y", 2 * 64}}}}};
  json m = map(4, 4, json::array({layer, objects}));
  m["infinite"] = true;
  auto data = load(m);
  ASSERT_TRUE(data.ok()) << data.errors[0];
  // The size comes from the layer's extent, not from the 4 x 4 written in the map.
  EXPECT_EQ(data.width, 32);
  EXPECT_EQ(data.height, 4);
  const auto& l = data.tileLayers[0];
  EXPECT_EQ(l.originX, 0);
  EXPECT_EQ(l.originY, 0);
  EXPECT_EQ(l.at(0, 0).tileId, 0) << "editor cell (-16, 1): the bottom-left corner";
  EXPECT_EQ(l.at(31, 3).tileId, 0) << "editor cell (15, -2): the top-right corner";
  EXPECT_EQ(data.objectLayers[0].objects[0].position, (Vec2{0, 0}));
  // The two filled cells lie in opposite corners, so they cannot be merged into one collider.
  EXPECT_EQ(data.colliders.size(), 2u);
}

TEST(MapLoader, TheMovementTestMapLoadsCleanly) {
  std::string path = std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/movement.tmj";
  // The map is an asset that may be absent, in which case the test is skipped instead of failing.
  if (!std::ifstream(path)) GTEST_SKIP() << "no movement map yet";
  auto m = host::MapLoader::load(path);
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const auto* ground = m.findTileLayer("Ground");
  const auto* objects = m.findObjectLayer("Objects");
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(m.tileWidth, 64);

  int filled = 0;
  for (const auto& c : ground->cells) filled += c.empty() ? 0 : 1;
  int oneWay = 0, polygons = 0;
  for (const auto& c : m.colliders) {
    oneWay += c.oneWay ? 1 : 0;
    if (c.kind == host::ColliderKind::Polygon) {
      ++polygons;
      EXPECT_TRUE(host::polygon::isConvex(c.points));
      EXPECT_LE(c.points.size(), 8u);
    }
  }
  EXPECT_GT(filled, 20);
  EXPECT_GT(m.colliders.size(), 3u);
  // The division is on integers: 41 filled cells would give a limit of 20 and allow at most 19
  // colliders.
  EXPECT_LT(m.colliders.size(), static_cast<size_t>(filled) / 2) << "neighbouring tiles merged";
  EXPECT_GE(oneWay, 1);
  EXPECT_GE(polygons, 4) << "slopes up and down";

  int players = 0;
  for (const auto& o : objects->objects) {
    if (o.type != "Player") continue;
    ++players;
    EXPECT_GE(o.position.x, 0);
    // The width counts cells and one cell is one unit wide, so a position in units compares with
    // it directly.
    EXPECT_LE(o.position.x, m.width);
  }
  EXPECT_EQ(players, 1);
  for (const char* name : {"cameraMinX", "cameraMaxX", "cameraMinY", "cameraMaxY"}) EXPECT_TRUE(m.properties.has(name)) << name;
  EXPECT_FALSE(m.properties.getString("music").empty());
}

// A world unit is a cell's width along both axes: 64 x 32 pixel cells are one unit by half a unit,
// so shapes keep their proportions (a round collider stays a circle).
TEST(MapLoader, CellsTwiceAsWideAsHighAreHalfAUnitHigh) {
  // The shape fills its 64 x 32 cell completely, which lets neighbouring ground cells merge into
  // one box without gaps.
  json box = tile(0, {rect(0, 0, 64, 32)}, {{"imageheight", 32}});
  json ball = tile(1, {{{"id", 1}, {"x", 8}, {"y", 8}, {"width", 16}, {"height", 16}, {"ellipse", true}}},
                   {{"imageheight", 32}});
  json flat = {{"firstgid", 1}, {"name", "flat"}, {"tilewidth", 64}, {"tileheight", 32}, {"tilecount", 2},
               {"columns", 0}, {"tiles", {box, ball}}};
  json objects = {{"type", "objectgroup"},
                  {"name", "Things"},
                  {"objects", {rect(64, 32, 128, 32), {{"id", 2}, {"point", true}, {"x", 0}, {"y", 64}}}}};
  // The ball tile sits in the right column of the top row and the box tile fills the bottom row.
  // The total height is 3 * 32 / 64 = 1.5 units, the value that pixel heights are subtracted from.
  json m = map(3, 3, json::array({tileLayer("Ground", {{-1, -1, 1}, {-1, -1, -1}, {0, 0, 0}}), objects}),
               json::array({flat}));
  m["tileheight"] = 32;
  m["parallaxoriginx"] = 96;
  m["parallaxoriginy"] = 32;
  auto d = load(m);
  ASSERT_TRUE(d.ok()) << d.errors[0];
  EXPECT_FLOAT_EQ(d.cellHeight(), 0.5f);
  EXPECT_EQ(d.worldSize(), (Vec2{3, 1.5f}));
  // Pixel (96, 32) becomes x = 96 / 64 = 1.5 and y = 1.5 - 32 / 64 = 1.
  EXPECT_EQ(d.parallaxOrigin, (Vec2{1.5f, 1}));
  ASSERT_EQ(d.colliders.size(), 2u);
  // The test does not rely on the order of the colliders, so it tells the two apart by kind first.
  const bool ballFirst = d.colliders[0].kind == host::ColliderKind::Circle;
  const host::MapCollider& ground = d.colliders[ballFirst ? 1 : 0];  // the bottom row, merged
  const host::MapCollider& round = d.colliders[ballFirst ? 0 : 1];
  EXPECT_EQ((std::vector<float>{ground.box.x, ground.box.y, ground.box.w, ground.box.h}),
            (std::vector<float>{0, 0, 3, 0.5f}));
  EXPECT_EQ(round.kind, host::ColliderKind::Circle);
  // The ellipse's centre is 16 pixels right of and below its cell's top-left corner at (2, 1.5),
  // which gives 2 + 0.25 and 1.5 - 0.25. Its radius is 8 / 64 = 0.125 on both axes.
  EXPECT_EQ(round.center, (Vec2{2.25f, 1.25f}));
  EXPECT_FLOAT_EQ(round.radius, 0.125f);
  const auto& things = d.objectLayers[0].objects;
  // The position is the bottom-left corner: the lower edge is at pixel 32 + 32 = 64, and 1.5 - 64
  // / 64 = 0.5.
  EXPECT_EQ(things[0].position, (Vec2{1, 0.5f}));
  EXPECT_EQ(things[0].size, (Vec2{2, 0.5f}));
  EXPECT_EQ(things[1].position, (Vec2{0, 0.5f}));
}
