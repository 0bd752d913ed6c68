// Maps that ask for far more than they are: each budget is met with an error naming it, the
// rest of the map loads, and nothing is spent past the budget. The maps are made here, small
// files standing for the large hostile ones.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "MapFixtures.h"
#include "host/level/MapBudget.h"
#include "host/level/MapContext.h"

namespace {

using namespace levelfixture;
using host::mapjson::MapBudget;

class MapBudgets : public QuietLog {};

json point(int id, const std::string& type = "items/Coin") {
  return {{"id", id}, {"type", type}, {"x", 64}, {"y", 64}, {"point", true}};
}

json objectLayer(json objects) { return {{"type", "objectgroup"}, {"name", "Objects"}, {"objects", objects}}; }

bool mentions(const host::MapData& m, const std::string& text) {
  for (const auto& e : m.errors)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

std::string packedZeros(size_t bytes) {
  std::vector<unsigned char> raw(bytes, 0), packed(compressBound(bytes));
  uLongf size = packed.size();
  compress(packed.data(), &size, raw.data(), raw.size());
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < size; i += 3) {
    unsigned v = packed[i] << 16 | (i + 1 < size ? packed[i + 1] << 8 : 0) | (i + 2 < size ? packed[i + 2] : 0);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < size ? k[v >> 6 & 63] : '=';
    out += i + 2 < size ? k[v & 63] : '=';
  }
  return out;
}

TEST_F(MapBudgets, ObjectsTilesetsPointsAndPropertiesStopAtTheirBudget) {
  json coins = json::array();
  for (int i = 0; i < MapBudget::kMaxObjects + 500; ++i) coins.push_back(point(i + 1));
  host::MapData m = load(map(4, 4, {objectLayer(coins)}));
  ASSERT_EQ(m.objectLayers.size(), 1u);
  EXPECT_EQ(m.objectLayers[0].objects.size(), static_cast<size_t>(MapBudget::kMaxObjects));
  EXPECT_EQ(m.errors.size(), 1u);
  EXPECT_TRUE(mentions(m, "is past the 2048 objects a map may have"));

  json tilesets = json::array();
  for (int i = 0; i < MapBudget::kMaxTilesets + 10; ++i)
    tilesets.push_back({{"firstgid", 1 + i}, {"name", "t"}, {"tilewidth", 64}, {"tileheight", 64}, {"tiles", json::array()}});
  m = load(map(4, 4, json::array(), tilesets));
  EXPECT_EQ(m.tilesets.size(), static_cast<size_t>(MapBudget::kMaxTilesets));
  EXPECT_TRUE(mentions(m, "is past the 64 tilesets a map may have"));

  json line = json::array();
  for (int i = 0; i < MapBudget::kMaxObjectPoints + 1; ++i) line.push_back({{"x", i}, {"y", 0}});
  json shapes = json::array({{{"id", 1}, {"x", 0}, {"y", 0}, {"polyline", line}}});
  json ok = json::array({{{"x", 0}, {"y", 0}}, {{"x", 10}, {"y", 0}}});
  shapes.push_back({{"id", 2}, {"x", 0}, {"y", 0}, {"polyline", ok}});
  m = load(map(4, 4, {objectLayer(shapes)}));
  EXPECT_TRUE(m.objectLayers[0].objects[0].points.empty());
  EXPECT_EQ(m.objectLayers[0].objects[1].points.size(), 2u);
  EXPECT_TRUE(mentions(m, "object 1: has 4097 points, more than the 4096 a shape may have"));

  json props = json::array();
  for (int i = 0; i < MapBudget::kMaxProperties + 1; ++i) props.push_back({{"name", "p" + std::to_string(i)}, {"value", 1}, {"type", "int"}});
  json heavy = point(1);
  heavy["properties"] = props;
  m = load(map(4, 4, {objectLayer({heavy, point(2)})}));
  EXPECT_TRUE(m.objectLayers[0].objects[0].properties.empty());
  EXPECT_EQ(m.objectLayers[0].objects.size(), 2u) << "the object itself still loads";
  EXPECT_TRUE(mentions(m, "object 1: takes the map past the 65536 custom properties it may have"));
}

// A template's properties are charged for every object that takes them on, before they are copied.
TEST_F(MapBudgets, TemplatePropertiesCountForEveryInstance) {
  const std::string dir = ::testing::TempDir() + "budget-template";
  std::filesystem::create_directories(dir);
  json props = json::array();
  for (int i = 0; i < 1000; ++i) props.push_back({{"name", "q" + std::to_string(i)}, {"value", "x"}});
  std::ofstream(dir + "/heavy.tj") << json{{"type", "template"}, {"object", {{"type", "items/Coin"}, {"point", true}, {"properties", props}}}}.dump();
  json objects = json::array();
  for (int i = 0; i < 100; ++i) objects.push_back({{"id", i + 1}, {"template", "heavy.tj"}, {"x", 0}, {"y", 0}});
  host::MapData m = host::MapLoader::loadFromString(map(4, 4, {objectLayer(objects)}).dump(), "t.tmj", dir);
  const auto& loaded = m.objectLayers[0].objects;
  ASSERT_EQ(loaded.size(), 100u);
  EXPECT_EQ(loaded[64].properties.size(), 1000u);
  EXPECT_TRUE(loaded[65].properties.empty()) << "65 x 1000 passes the budget: the template is not applied";
  EXPECT_TRUE(mentions(m, "object 66: takes the map past the 65536 custom properties"));
  std::filesystem::remove_all(dir);
}

// Packed layer data is measured against the map before it is unpacked, and all the data a map
// unpacks together is bounded, however many chunks repeat it.
TEST_F(MapBudgets, PackedLayersAreMeasuredBeforeTheyAreUnpacked) {
  const int side = 2048;  // a layer at the largest size one may have
  const std::string zeros = packedZeros(static_cast<size_t>(side) * side * 4);
  auto layer = [&](const std::string& name, const std::string& data) {
    return json{{"type", "tilelayer"}, {"name", name}, {"width", side}, {"height", side}, {"encoding", "base64"},
                {"compression", "zlib"}, {"data", data}};
  };
  // The third layer would pass the map's cells: it is refused unread (its data is damaged, and
  // that is never reported).
  host::MapData m = load(map(side, side, {layer("A", zeros), layer("B", zeros), layer("C", "AAAA" + zeros)}));
  EXPECT_TRUE(mentions(m, "layer 'C': makes the map's layers together larger than"));
  EXPECT_FALSE(mentions(m, "cannot be read"));

  json chunks = json::array();
  const int chunk = 1024;
  const std::string chunkZeros = packedZeros(static_cast<size_t>(chunk) * chunk * 4);
  const long long fit = MapBudget::kMaxDecodedCells / (chunk * chunk);
  for (long long i = 0; i < fit + 3; ++i)
    chunks.push_back({{"x", 0}, {"y", 0}, {"width", chunk}, {"height", chunk}, {"data", chunkZeros}});
  json infinite = map(0, 0, {{{"type", "tilelayer"}, {"name", "Chunks"}, {"encoding", "base64"},
                             {"compression", "zlib"}, {"chunks", chunks}}});
  infinite["infinite"] = true;
  m = load(infinite);
  EXPECT_EQ(m.errors.size(), 1u);
  EXPECT_TRUE(mentions(m, "takes the map past the 16777216 cells of tile data it may unpack"));
}

// Every tile becomes a picture of the level: a small file filled with tiles would be millions.
TEST_F(MapBudgets, TilesStopAtTheirBudget) {
  const int side = 200;  // 40,000 tiles a layer: one layer fits, the second does not
  json layer = tileLayer("A", {});
  layer["width"] = layer["height"] = side;
  layer["data"] = json::array();
  for (int i = 0; i < side * side; ++i) layer["data"].push_back(1);
  json second = layer;
  second["name"] = "B";
  host::MapData m = load(map(side, side, {layer, second}));
  ASSERT_EQ(m.tileLayers.size(), 2u);
  EXPECT_EQ(m.tileLayers[0].cells.size(), static_cast<size_t>(side * side));
  EXPECT_TRUE(m.tileLayers[1].cells.empty());
  EXPECT_TRUE(mentions(m, "layer 'B': takes the map past the 65536 tiles it may hold; the layer is left empty"));
}

TEST_F(MapBudgets, TooManyJsonValuesAreRefusedBeforeTheDocumentIsBuilt) {
  std::string text = R"({"type": "map", "width": 1, "height": 1, "layers": [], "filler": [)";
  text.reserve(static_cast<size_t>(MapBudget::kMaxJsonValues) * 2 + 100);
  for (long long i = 0; i <= MapBudget::kMaxJsonValues; ++i) text += "0,";
  text += "0]}";
  host::MapData m = host::MapLoader::loadFromString(text, "many.tmj", LEVEL_TEST_DATA);
  ASSERT_EQ(m.errors.size(), 1u);
  EXPECT_EQ(m.errors[0], "many.tmj: holds more than 2000000 JSON values, more than any map needs");
}

// Messages say what a file is and quote only a short part of a huge value.
TEST_F(MapBudgets, MessagesStayShortAndTrue) {
  json m = map(4, 4, json::array());
  m["backgroundcolor"] = "#" + std::string(1 << 20, 'f');
  host::MapData loaded = load(m);
  ASSERT_EQ(loaded.errors.size(), 1u);
  EXPECT_LT(loaded.errors[0].size(), 400u);
  EXPECT_NE(loaded.errors[0].find("... (1048577 bytes in all)', not a colour"), std::string::npos) << loaded.errors[0];

  const std::string text = map(4, 4, json::array()).dump();
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  for (const std::string& form : {utf16, utf16.substr(2)}) {  // with and without its byte order mark
    loaded = host::MapLoader::loadFromString(form, "wide.tmj", LEVEL_TEST_DATA);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].find("wide.tmj: is UTF-16 text"), 0u) << loaded.errors[0];
  }
}

}  // namespace
