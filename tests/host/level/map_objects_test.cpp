// Object layers: placement in world units, shapes, tile objects and typed custom properties.
#include <cmath>

#include "MapFixtures.h"

using namespace levelfixture;
using host::MapObject;
using host::ObjectShape;
using host::PropertyType;
using host::Vec2;

namespace {

// A 10 x 5 map of 64-pixel tiles with one object layer holding `objects`.
host::MapData withObjects(json objects, json layerExtra = json::object()) {
  json layer = {{"type", "objectgroup"}, {"id", 2}, {"name", "Objects"}, {"objects", objects}};
  // Extra keys are merged over the basic layer, so a caller can add an offset or replace a key
  // already set above.
  layer.update(layerExtra);
  // With five rows of 64 pixels, a pixel height y becomes 5 - y / 64 in the world. The expected
  // values in the tests below follow from this.
  return load(map(10, 5, json::array({layer})));
}

// Compares with a small tolerance, since positions that went through a rotation need not come out
// exact.
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

}  // namespace

// The objects cover a point, a plain rectangle, a turned rectangle and an ellipse. The editor
// measures from the top-left corner with y down, the loader reports the bottom-left corner with y
// up.
TEST(MapObjects, PlacementInWorldUnits) {
  auto m = withObjects({
      {{"id", 1}, {"name", "start"}, {"type", "Player"}, {"point", true}, {"x", 64}, {"y", 256}},
      {{"id", 2}, {"class", "Gate"}, {"x", 128}, {"y", 64}, {"width", 128}, {"height", 64}},
      {{"id", 3}, {"type", "Saw"}, {"x", 0}, {"y", 0}, {"width", 128}, {"height", 64}, {"rotation", 90}},
      {{"id", 4}, {"type", "Orb"}, {"x", 64}, {"y", 64}, {"width", 64}, {"height", 64}, {"ellipse", true}},
  });
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const auto& objs = m.objectLayers[0].objects;
  ASSERT_EQ(objs.size(), 4u);

  EXPECT_EQ(objs[0].shape, ObjectShape::Point);
  EXPECT_EQ(objs[0].name, "start");
  EXPECT_EQ(objs[0].type, "Player");
  // Pixel (64, 256) gives x = 1 and y = 5 - 4 = 1.
  expectNear(objs[0].position, {1, 1});

  EXPECT_EQ(objs[1].type, "Gate") << "later editors write the type as class";
  EXPECT_EQ(objs[1].shape, ObjectShape::Rectangle);
  expectNear(objs[1].position, {2, 3});  // bottom-left corner: editor y 64 + 64 pixels down
  expectNear(objs[1].size, {2, 1});
  // The centre is half the size away from the bottom-left corner: 2 + 1 and 3 + 0.5.
  expectNear(objs[1].center, {3, 3.5f});

  // Turned 90° clockwise about its top-left corner (the editor's pivot): it now hangs down-left of it.
  EXPECT_FLOAT_EQ(objs[2].rotation, -90);
  // The pivot is at (0, 5) and the unturned centre lies (1, -0.5) from it. A clockwise quarter
  // turn maps (x, y) to (y, -x), giving (-0.5, -1) and so (-0.5, 4). The corner offset (0, -1)
  // becomes (-1, 0) in the same way.
  expectNear(objs[2].center, {-0.5f, 4});
  expectNear(objs[2].position, {-1, 5});  // its bottom-left corner, turned with it

  EXPECT_EQ(objs[3].shape, ObjectShape::Ellipse);
  // The bounding box is treated like a rectangle's: its middle is pixel (96, 96), so x = 1.5 and y
  // = 5 - 1.5.
  expectNear(objs[3].center, {1.5f, 3.5f});
}

// Points are written relative to their object. The loader adds the object's position and the layer
// offset, here half a unit right and one unit down, then turns y up.
TEST(MapObjects, PolylinesAndPolygonsInWorldSpaceWithTheLayerOffset) {
  auto m = withObjects({{{"id", 7},
                         {"type", "Path"},
                         {"x", 64},
                         {"y", 128},
                         {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 64}, {"y", -64}}, {{"x", 128}, {"y", 0}}}}},
                        {{"id", 8}, {"x", 0}, {"y", 0}, {"polygon", {{{"x", 0}, {"y", 0}}, {{"x", 64}, {"y", 0}}, {{"x", 0}, {"y", 64}}}}}},
                       {{"offsetx", 32}, {"offsety", 64}});
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const auto& line = m.objectLayers[0].objects[0];
  EXPECT_EQ(line.shape, ObjectShape::Polyline);
  ASSERT_EQ(line.points.size(), 3u);
  // Pixels 64 + 0 + 32 = 96 across and 128 + 0 + 64 = 192 down give (1.5, 5 - 3).
  expectNear(line.points[0], {1.5f, 2});
  // The relative y of -64 points up in the editor, so this point ends one unit higher than its
  // neighbours.
  expectNear(line.points[1], {2.5f, 3});
  expectNear(line.points[2], {3.5f, 2});
  const auto& shape = m.objectLayers[0].objects[1];
  EXPECT_EQ(shape.shape, ObjectShape::Polygon);
  ASSERT_EQ(shape.points.size(), 3u);
  // The object is at the map's corner, so only the layer offset and the point itself count: pixel
  // (32, 128) gives (0.5, 3).
  expectNear(shape.points[2], {0.5f, 3});
}

// An object that shows a tile starts from that tile's type and properties, and its own properties
// override those of the same name.
TEST(MapObjects, TileObjectsTakeTheirTilesClassAndProperties) {
  json ts = shapesTileset();
  // Indexing the list with a tile id relies on the fixture storing its tiles in id order.
  ts["tiles"][kThrough]["properties"] = {{{"name", "speed"}, {"type", "float"}, {"value", 2}},
                                         {{"name", "label"}, {"type", "string"}, {"value", "tile"}}};
  json layer = {{"type", "objectgroup"},
                {"name", "Objects"},
                {"objects",
                 {{{"id", 5},
                   {"gid", kFlipH | (kThrough + 1)},
                   {"x", 128},
                   {"y", 192},
                   {"width", 64},
                   {"height", 64},
                   {"properties", {{{"name", "speed"}, {"type", "float"}, {"value", 5}}}}}}}};
  auto m = load(map(10, 5, json::array({layer}), json::array({ts})));
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const MapObject& o = m.objectLayers[0].objects[0];
  EXPECT_EQ(o.shape, ObjectShape::Tile);
  EXPECT_EQ(o.tile.tileId, kThrough);
  EXPECT_TRUE(o.tile.flipH);
  // The object names no type of its own, so this one can only come from the tile.
  EXPECT_EQ(o.type, "Through");
  // No height is added here, unlike for rectangles: y = 5 - 192 / 64 = 2 is already the lower
  // edge.
  expectNear(o.position, {2, 2});  // the editor anchors tile objects at their bottom-left
  EXPECT_FLOAT_EQ(o.properties.getFloat("speed"), 5) << "the object's own value wins";
  EXPECT_EQ(o.properties.getString("label"), "tile");
}

// Class values are flattened into dotted names, nested ones included, so a member is found as
// "Stats.inner.on". Members carry no type entry, and theirs follows from the JSON value: 3 is an
// int, 1.5 a float, false a bool. "Mover.speed" is an ordinary name that happens to contain a dot
// and stays whole.
TEST(MapObjects, CustomPropertiesKeepTheirTypesAndNames) {
  auto m = withObjects({{{"id", 3},
                         {"properties",
                          {{{"name", "Mover.speed"}, {"type", "float"}, {"value", 2.5}},
                           {{"name", "hits"}, {"type", "int"}, {"value", 4}},
                           {{"name", "armed"}, {"type", "bool"}, {"value", true}},
                           {{"name", "glow"}, {"type", "color"}, {"value", "#ff336699"}},
                           {{"name", "none"}, {"type", "color"}, {"value", ""}},
                           {{"name", "sound"}, {"type", "file"}, {"value", "../audio/saw.wav"}},
                           {{"name", "target"}, {"type", "object"}, {"value", 12}},
                           {{"name", "label"}, {"type", "string"}, {"value", "A"}},
                           {{"name", "Stats"},
                            {"type", "class"},
                            {"propertytype", "Stats"},
                            {"value", {{"hp", 3}, {"scale", 1.5}, {"inner", {{"on", false}}}}}}}}}});
  ASSERT_TRUE(m.ok()) << m.errors[0];
  const auto& p = m.objectLayers[0].objects[0].properties;
  // Types are checked apart from values, because a getter can succeed on more than one type.
  struct Expect {
    const char* name;
    PropertyType type;
  } expected[] = {{"Mover.speed", PropertyType::Float}, {"hits", PropertyType::Int},   {"armed", PropertyType::Bool},
                  {"glow", PropertyType::Color},        {"none", PropertyType::Color}, {"sound", PropertyType::File},
                  {"target", PropertyType::Object},     {"label", PropertyType::String}, {"Stats.hp", PropertyType::Int},
                  {"Stats.scale", PropertyType::Float}, {"Stats.inner.on", PropertyType::Bool}};
  for (const Expect& e : expected) {
    // The pointer is used on the next line, so a property that is not found has to end the test
    // here.
    const auto* prop = p.find(e.name);
    ASSERT_NE(prop, nullptr) << e.name;
    EXPECT_EQ(prop->type, e.type) << e.name;
  }
  EXPECT_FLOAT_EQ(p.getFloat("Mover.speed"), 2.5f);
  EXPECT_EQ(p.getInt("hits"), 4);
  EXPECT_TRUE(p.getBool("armed"));
  EXPECT_EQ(p.getColor("glow"), (host::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
  EXPECT_EQ(p.getColor("none"), host::Color::clear()) << "a colour left unset";
  // The file path stays as written and is not resolved against the map's folder.
  EXPECT_EQ(p.getString("sound"), "../audio/saw.wav");
  // An object reference keeps its own type but is read as the plain id it stores.
  EXPECT_EQ(p.getInt("target"), 12);
  EXPECT_EQ(p.getInt("Stats.hp"), 3);
  // The second argument is what the getter returns when the stored type does not fit.
  EXPECT_EQ(p.getInt("label", -1), -1) << "a string is not an int";
}
