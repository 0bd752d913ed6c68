// Damaged maps: every problem is a clear error naming the file and the place, and the rest loads.
#include <functional>

#include "MapFixtures.h"

using namespace levelfixture;

namespace {

// Two solid tiles and one object: what the damage must leave standing.
json goodMap() {
  // In the json initializer lists, a list of string-led pairs becomes an object, and the extra
  // pair of braces after "objects" makes a one-element array around the coin.
  json objects = {{"type", "objectgroup"},
                  {"name", "Objects"},
                  {"objects", {{{"id", 1}, {"type", "Coin"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 64}}}}};
  // The layer order matters: ground() reaches the tile layer as index 0 and coin() the object
  // layer as index 1.
  return map(2, 1, json::array({tileLayer("Ground", {{kFull, kFull}}), objects}));
}

// Both helpers return references into the map, so an assignment through them changes the map
// itself, and a key that is absent, such as "properties" on the coin, is created by the
// assignment.
json& ground(json& m) { return m["layers"][0]; }
json& coin(json& m) { return m["layers"][1]["objects"][0]; }

// One way to spoil a fresh goodMap(): apply edits the JSON in place before it is turned into text
// and loaded.
struct Damage {
  const char* name;
  std::function<void(json&)> apply;
  // Each fragment is looked for on its own, so two fragments of a case may be found in different
  // error lines.
  std::vector<std::string> mentions;  // each must appear in one error line
  // False skips the collider check; it does not demand that there are none. It is set where the
  // map's orientation or the whole ground layer is refused.
  bool collidersRemain = true;
};

// The log capture of QuietLog is needed here, because the first test counts captured lines.
class MapErrors : public QuietLog {};

}  // namespace

TEST_F(MapErrors, EachDamageIsNamedAndTheRestLoads) {
  const Damage cases[] = {
      {"unknown tileset file",
       [](json& m) { m["tilesets"].push_back({{"firstgid", 50}, {"source", "../missing/rocks.tsj"}}); },
       {"tileset file '../missing/rocks.tsj'", "not found"}},
      {"missing XML tileset", [](json& m) { m["tilesets"].push_back({{"firstgid", 50}, {"source", "rocks.tsx"}}); },
       {"tileset file 'rocks.tsx'", "not found"}},
      {"tileset without firstgid", [](json& m) { m["tilesets"].push_back({{"source", "rocks.tsj"}}); },
       {"tileset file 'rocks.tsj'", "firstgid"}},
      {"tile beyond every tileset", [](json& m) { ground(m)["data"] = {1, 1, 999, 0}, ground(m)["width"] = 4; },
       {"layer 'Ground'", "tile 999", "cell (2, 0)", "not in any tileset"}},
      {"isometric map", [](json& m) { m["orientation"] = "isometric"; }, {"isometric", "only orthogonal"}, false},
      {"layer packed with an unknown method",
       [](json& m) {
         ground(m)["encoding"] = "base64", ground(m)["compression"] = "lzma", ground(m)["data"] = "eJxjZGBgYAAAAAYAAQ==";
       },
       {"layer 'Ground'", "'lzma' is not one of zlib, gzip or zstd"}, false},
      {"too little tile data", [](json& m) { ground(m)["data"] = {1}; }, {"layer 'Ground'", "2 were expected"}, false},
      {"tile data that is not numbers", [](json& m) { ground(m)["data"] = {1, "x"}; },
       {"layer 'Ground'", "not tile numbers"}},
      {"map width as text", [](json& m) { m["width"] = "wide"; }, {"'width' should be a whole number"}},
      {"layer opacity as text", [](json& m) { ground(m)["opacity"] = "half"; }, {"layer 'Ground'", "'opacity'"}},
      {"object x as text", [](json& m) { coin(m)["x"] = "left"; }, {"layer 'Objects', object 1", "'x'"}},
      {"int property with a text value",
       [](json& m) { coin(m)["properties"] = {{{"name", "hits"}, {"type", "int"}, {"value", "three"}}}; },
       {"object 1", "property 'hits'", "whole number"}},
      {"unknown property type",
       [](json& m) { coin(m)["properties"] = {{{"name", "hits"}, {"type", "vector"}, {"value", 1}}}; },
       {"property 'hits'", "unknown property type 'vector'"}},
      {"bad colour", [](json& m) { m["backgroundcolor"] = "blue"; }, {"'backgroundcolor'", "blue"}},
      {"oneWay that is not a bool",
       [](json& m) {
         m["tilesets"][0]["tiles"][kOneWay]["properties"][0] = {{"name", "oneWay"}, {"type", "string"}, {"value", "yes"}};
       },
       {"tileset 'shapes', tile 2", "'oneWay' should be a bool"}},
      {"flat collision polygon",
       [](json& m) { m["tilesets"][0]["tiles"][kSlope45]["objectgroup"]["objects"][0] = poly({{0, 0}, {32, 32}, {64, 64}}); },
       {"tileset 'shapes', tile 1", "flat, too small or crosses itself"}},
      {"bow-tie collision polygon",
       [](json& m) {
         m["tilesets"][0]["tiles"][kSlope45]["objectgroup"]["objects"][0] = poly({{0, 0}, {64, 64}, {64, 0}, {0, 64}});
       },
       {"tileset 'shapes', tile 1", "crosses itself"}},
      {"missing object template", [](json& m) { coin(m)["template"] = "coin.tj"; },
       {"object 1", "template 'coin.tj'", "cannot be loaded"}},
      {"unknown layer type", [](json& m) { m["layers"].push_back({{"type", "hologram"}, {"name", "H"}}); },
       {"layer 'H'", "unknown type 'hologram'"}},
      {"point list that is not a list", [](json& m) { coin(m)["polygon"] = 5; },
       {"layer 'Objects', object 1", "'polygon' should be a list"}},
      {"old sheet without counts whose picture is missing",
       [](json& m) {
         m["tilesets"].push_back({{"firstgid", 50}, {"name", "old"}, {"tilewidth", 16}, {"tileheight", 16},
                                  {"image", "nowhere.png"}});
       },
       {"tileset 'old'", "gives no tilecount or columns", "nowhere.png cannot be read"}},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    host::Log::clearCaptured();
    json m = goodMap();
    d.apply(m);
    auto data = load(m);
    ASSERT_FALSE(data.errors.empty());
    for (const std::string& fragment : d.mentions) {
      bool found = false;
      for (const auto& e : data.errors) found = found || e.find(fragment) != std::string::npos;
      EXPECT_TRUE(found) << "no error mentions \"" << fragment << "\"; first: " << data.errors[0];
    }
    for (const auto& e : data.errors) EXPECT_EQ(e.rfind("test.tmj: ", 0), 0u) << e;
    EXPECT_EQ(host::Log::countContaining(data.errors[0]), 1) << "logged as well";
    // The rest of the map is still there.
    ASSERT_NE(data.findObjectLayer("Objects"), nullptr);
    EXPECT_EQ(data.findObjectLayer("Objects")->objects.size(), 1u);
    if (d.collidersRemain) {
      EXPECT_FALSE(data.colliders.empty());
    }
  }
}

TEST_F(MapErrors, BrokenJsonGivesOneErrorAndAnEmptyMap) {
  // Two kinds of bad input: the first two texts do not parse, while the list and null are valid
  // JSON without being a map object.
  for (const char* text : {"{\"type\": \"map\", \"layers\": [", "", "[1, 2, 3]", "null"}) {
    auto data = host::MapLoader::loadFromString(text, "levels/broken.tmj", LEVEL_TEST_DATA);
    ASSERT_EQ(data.errors.size(), 1u) << text;
    EXPECT_EQ(data.errors[0].rfind("levels/broken.tmj: ", 0), 0u) << data.errors[0];
    EXPECT_TRUE(data.tileLayers.empty());
  }
}

// Here the path goes through load(), so the failure comes from reading the file and not from
// parsing text.
TEST_F(MapErrors, MissingMapFileIsAnError) {
  auto data = host::MapLoader::load("/nonexistent/level9.tmj");
  ASSERT_EQ(data.errors.size(), 1u);
  EXPECT_NE(data.errors[0].find("/nonexistent/level9.tmj: cannot be loaded"), std::string::npos) << data.errors[0];
}

TEST_F(MapErrors, BadTileIdsAreReportedOncePerLayer) {
  json m = goodMap();
  ground(m)["width"] = 4;
  // Three numbers lie beyond the tileset, which ends at 10. The one error names a tile and sums up
  // the other two as "and 2 more".
  ground(m)["data"] = {999, 1000, 1001, 1};
  auto data = load(m);
  ASSERT_EQ(data.errors.size(), 1u);
  EXPECT_NE(data.errors[0].find("and 2 more"), std::string::npos) << data.errors[0];
  // The good cell after the bad ones survives: number 1 minus firstgid 1 is tile id 0.
  EXPECT_EQ(data.tileLayers[0].at(3, 0).tileId, 0);
}
