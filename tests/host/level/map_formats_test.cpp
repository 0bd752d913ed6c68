// Every form the editor saves a map in loads to the same map: JSON and XML maps, JSON and XML
// tilesets, CSV, Base64 and zlib / gzip / zstd layer data, infinite maps, object templates. The
// files under data/formats were written by the editor itself (tools/maps/make_format_maps.py).
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "MapFixtures.h"

namespace {

// Ends in a slash so that file names can be appended directly; the damaged-map test also passes it
// as the base directory.
const std::string kDir = std::string(LEVEL_TEST_DATA) + "/formats/";

host::MapData loadFile(const std::string& name) { return host::MapLoader::load(kDir + name); }

// Compares two loaded maps field by field. Sizes use ASSERT so that no index runs past the shorter
// list, and values use EXPECT so that one run shows all differences. An ASSERT leaves only this
// helper, so the caller goes on with its next file. Both maps need at least one tileset, object
// layer and image layer, because element 0 of each is read.
void expectSameMap(const host::MapData& a, const host::MapData& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  ASSERT_EQ(a.tilesets.size(), b.tilesets.size());
  EXPECT_EQ(a.tilesets[0].tiles.size(), b.tilesets[0].tiles.size());
  EXPECT_EQ(a.tilesets[0].margin, b.tilesets[0].margin);
  EXPECT_EQ(a.tilesets[0].spacing, b.tilesets[0].spacing);
  ASSERT_EQ(a.tileLayers.size(), b.tileLayers.size());
  for (size_t l = 0; l < a.tileLayers.size(); ++l) {
    const host::TileLayer &x = a.tileLayers[l], &y = b.tileLayers[l];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.groupPath, y.groupPath);
    EXPECT_FLOAT_EQ(x.opacity, y.opacity);
    EXPECT_FLOAT_EQ(x.tint.b, y.tint.b);
    ASSERT_EQ(x.cells.size(), y.cells.size());
    for (size_t i = 0; i < x.cells.size(); ++i) {
      // The flips are compared apart from the id because they share one number in the saved data;
      // a decoder that lost the top bits would still give the right tile id.
      EXPECT_EQ(x.cells[i].tileId, y.cells[i].tileId) << "cell " << i;
      EXPECT_EQ(x.cells[i].flipH, y.cells[i].flipH) << "cell " << i;
      EXPECT_EQ(x.cells[i].flipV, y.cells[i].flipV) << "cell " << i;
      EXPECT_EQ(x.cells[i].flipD, y.cells[i].flipD) << "cell " << i;
    }
  }
  ASSERT_EQ(a.objectLayers.size(), b.objectLayers.size());
  ASSERT_EQ(a.objectLayers[0].objects.size(), b.objectLayers[0].objects.size());
  for (size_t i = 0; i < a.objectLayers[0].objects.size(); ++i) {
    const host::MapObject &x = a.objectLayers[0].objects[i], &y = b.objectLayers[0].objects[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.tile.tileId, y.tile.tileId);
    EXPECT_NEAR(x.position.x, y.position.x, 1e-5);
    EXPECT_NEAR(x.position.y, y.position.y, 1e-5);
    EXPECT_NEAR(x.size.x, y.size.x, 1e-5);
    EXPECT_EQ(x.properties.size(), y.properties.size());
    // The default -1 makes a property missing from one map differ from a stored value such as 1 or
    // 5.
    EXPECT_EQ(x.properties.getInt("value", -1), y.properties.getInt("value", -1));
    EXPECT_EQ(x.properties.getString("note"), y.properties.getString("note"));
  }
  ASSERT_EQ(a.imageLayers.size(), b.imageLayers.size());
  EXPECT_EQ(a.imageLayers[0].image, b.imageLayers[0].image);
  EXPECT_FLOAT_EQ(a.imageLayers[0].parallax.x, b.imageLayers[0].parallax.x);
  EXPECT_FLOAT_EQ(a.imageLayers[0].offset.y, b.imageLayers[0].offset.y);
  EXPECT_EQ(a.properties.getString("music"), b.properties.getString("music"));
  EXPECT_FLOAT_EQ(a.properties.getFloat("gravity", 0), b.properties.getFloat("gravity", 0));
  // Only the number of colliders is compared; their shapes follow from the cells and tiles.
  EXPECT_EQ(a.colliders.size(), b.colliders.size());
}

class MapFormats : public levelfixture::QuietLog {};

}  // namespace

TEST_F(MapFormats, EveryLayerFormatInJsonAndXmlLoadsTheSameMap) {
  host::MapData reference = loadFile("ref-csv.tmj");
  ASSERT_TRUE(reference.ok()) << reference.errors[0];
  // Without colliders in the reference, the count comparison in expectSameMap() could pass as 0
  // against 0.
  ASSERT_FALSE(reference.colliders.empty());
  // Five encodings times two endings give ten files. The reference file is among them and is
  // loaded a second time.
  for (const char* form : {"csv", "base64", "zlib", "gzip", "zstd"}) {
    for (const char* ending : {".tmj", ".tmx"}) {
      std::string name = std::string("ref-") + form + ending;
      SCOPED_TRACE(name);
      host::MapData m = loadFile(name);
      EXPECT_TRUE(m.ok()) << (m.errors.empty() ? "" : m.errors[0]);
      expectSameMap(reference, m);
    }
  }
}

TEST_F(MapFormats, TemplatesGiveTheirFieldsAndTheInstancesOverrideThem) {
  for (const char* name : {"ref-csv.tmj", "ref-zlib.tmx"}) {  // a JSON template, and an XML one with an XML tileset
    SCOPED_TRACE(name);
    host::MapData m = loadFile(name);
    ASSERT_TRUE(m.ok()) << m.errors[0];
    const auto& objects = m.objectLayers[0].objects;
    // The checks below read objects 0 and 1.
    ASSERT_GE(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "Coin");
    EXPECT_EQ(objects[0].type, "Coin");
    EXPECT_EQ(objects[0].shape, host::ObjectShape::Tile);
    EXPECT_EQ(objects[0].tile.tileId, 3) << "the template's tile, moved to the map's tileset";
    EXPECT_NEAR(objects[0].size.x, 1, 1e-6) << "16 pixels on a 16-pixel grid is one unit";
    // The first coin shows the template's value 1; the second, made from the same template,
    // replaces it with 5.
    EXPECT_EQ(objects[0].properties.getInt("value", -1), 1);
    EXPECT_EQ(objects[1].properties.getInt("value", -1), 5) << "the instance's own property wins";
    // 72 pixels on the 16-pixel grid are 4.5 units.
    EXPECT_NEAR(objects[1].position.x, 72.0 / 16, 1e-5) << "the instance's own place";
  }
}

TEST_F(MapFormats, AnInfiniteXmlMapPlacesItsChunksLikeTheJsonOne) {
  host::MapData json = loadFile("ref-infinite.tmj"), xml = loadFile("ref-infinite.tmx");
  ASSERT_TRUE(json.ok()) << json.errors[0];
  ASSERT_TRUE(xml.ok()) << xml.errors[0];
  // Lists the filled cells in map coordinates, by rising y and then by rising x. This fixed order
  // lets the two lists be compared index by index, even when their layers have different origins.
  auto filled = [](const host::MapData& m) {
    std::vector<std::pair<int, int>> cells;
    const host::TileLayer& l = m.tileLayers[0];
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x)
        if (!l.at(x, y).empty()) cells.emplace_back(l.originX + x, l.originY + y);
    return cells;
  };
  // The editor saves chunks on its own 16-cell grid, so the two maps' extents differ; the tiles
  // keep their places relative to the map's tiles, and sit at the bottom of the chunks' extent.
  auto fromBottomLeft = [](std::vector<std::pair<int, int>> cells, const host::MapData& m) {
    // Takes the layer origin off again, which gives positions counted from the layer's own corner.
    // The list is passed by value, so the caller's copy keeps its map coordinates.
    for (auto& [x, y] : cells) x -= m.tileLayers[0].originX, y -= m.tileLayers[0].originY;
    return cells;
  };
  std::vector<std::pair<int, int>> a = filled(json), b = filled(xml);
  // Equal, non-zero counts are needed before the loop and front() read the lists.
  ASSERT_EQ(a.size(), 11u);
  ASSERT_EQ(b.size(), 11u);
  // Distances to the first cell cancel any shift between the two maps, so only the pattern of the
  // tiles has to agree.
  for (size_t i = 1; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first - a[0].first, b[i].first - b[0].first);
    EXPECT_EQ(a[i].second - a[0].second, b[i].second - b[0].second);
  }
  // The first entry is the leftmost cell of the lowest filled row, here column 0 of row 12.
  EXPECT_EQ(fromBottomLeft(b, xml).front(), std::make_pair(0, 12)) << "the ground is 12 rows above the chunk's bottom";
}

namespace {

// Encodes three bytes at a time as four characters of 6 bits each. An empty input gives an empty
// string.
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as 0. A single byte 1 gives v = 0x010000, whose 6-bit groups are 0,
    // 16, 0, 0; the first two become "AQ" and the padding below makes it "AQ==".
    unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    // A last group of one byte ends in two '=' and one of two bytes in a single '=', so the
    // decoder can tell the real length.
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? k[v & 63] : '=';
  }
  return out;
}

// Packs the given number of zero bytes. Four zero bytes are one empty cell of a layer, so the data
// itself names no tile.
std::vector<unsigned char> zlibBytes(size_t zeros, bool damage = false) {
  std::vector<unsigned char> raw(zeros, 0), packed(compressBound(zeros));
  // Works both ways: compress() reads it as the room in the buffer and overwrites it with the
  // packed length, to which the buffer is then cut.
  uLongf size = packed.size();
  compress(packed.data(), &size, raw.data(), raw.size());
  packed.resize(size);
  // Index 2 is the first byte after the two-byte zlib header, so the header stays readable and the
  // fault shows only while unpacking.
  if (damage) packed[packed.size() / 2] ^= 0x5A, packed[2] ^= 0xFF;
  return packed;
}

// A one-layer map of 2 x 1 cells, which takes 2 * 4 = 8 bytes of unpacked tile data. dataElement
// must be a complete element; extra goes after the layer, still inside the map.
std::string xmlMap(const std::string& dataElement, const std::string& extra = "") {
  // The XML declaration must be the very first thing in the text, so the raw string starts with it
  // and not with a line break.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16" infinite="0">
 <layer id="1" name="Ground" width="2" height="1">)" +
         dataElement + "</layer>" + extra + "\n</map>\n";
}

}  // namespace

TEST_F(MapFormats, DamagedXmlAndPackedDataAreNamedAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> mentions;
  };
  // Only the opening tag; each case adds its packed bytes and the closing tag.
  const std::string zlibData = R"(<data encoding="base64" compression="zlib">)";
  // The three size cases are set against the 8 bytes of the layer: 8 damaged bytes, 1 << 20 bytes,
  // which is far too much, and 4 bytes, which is one cell of two.
  const Case cases[] = {
      {"not well-formed", "<map width=\"2\"><layer></map>", {"not well-formed XML"}},
      {"a tileset saved under a map name", "<tileset name=\"x\"/>", {"root is <tileset>", "not <map>"}},
      {"damaged zlib data", xmlMap(zlibData + base64(zlibBytes(8, true)) + "</data>"),
       {"layer 'Ground'", "compressed with 'zlib'", "damaged"}},
      {"zlib data unpacking to far more than the layer", xmlMap(zlibData + base64(zlibBytes(1 << 20)) + "</data>"),
       {"layer 'Ground'", "more than the 8 bytes expected"}},
      {"zlib data too short", xmlMap(zlibData + base64(zlibBytes(4)) + "</data>"),
       {"layer 'Ground'", "4 bytes where 8 were expected"}},
      {"unknown compression", xmlMap(R"(<data encoding="base64" compression="lzma">AAAA</data>)"),
       {"'lzma' is not one of zlib, gzip or zstd"}},
      {"CSV with a word in it", xmlMap(R"(<data encoding="csv">1,x</data>)"), {"not tile numbers"}},
      {"missing template",
       xmlMap(R"(<data encoding="csv">0,0</data>)",
              R"(<objectgroup id="2" name="Objects"><object id="7" template="gone.tx" x="0" y="0"/></objectgroup>)"),
       {"object 7", "template 'gone.tx'", "cannot be loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The texts exist only in memory, so the name serves for the messages and kDir as the
    // directory.
    host::MapData m = host::MapLoader::loadFromString(c.text, "bad.tmx", kDir);
    ASSERT_FALSE(m.errors.empty());
    for (const std::string& fragment : c.mentions) {
      bool found = false;
      for (const auto& e : m.errors) found = found || e.find(fragment) != std::string::npos;
      EXPECT_TRUE(found) << "no error mentions \"" << fragment << "\"; first: " << m.errors[0];
    }
    // Errors about a template must start with the map's name as well.
    for (const auto& e : m.errors) EXPECT_EQ(e.rfind("bad.tmx: ", 0), 0u) << e;
  }
}

TEST_F(MapFormats, AnXmlMapKeepsItsParallaxOriginAndItsCellShape) {
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="32" tileheight="16" infinite="0"
     parallaxoriginx="16" parallaxoriginy="8">
 <layer id="1" name="Ground" width="2" height="2"><data encoding="csv">0,0,0,0</data></layer>
</map>
)";
  host::MapData m = host::MapLoader::loadFromString(text, "origin.tmx", kDir);
  ASSERT_TRUE(m.ok()) << m.errors[0];
  // One unit is the tile width, 32 pixels, so a cell 16 pixels high is 16 / 32 = 0.5 units.
  EXPECT_FLOAT_EQ(m.cellHeight(), 0.5f);
  // x is 16 / 32 = 0.5. The map is 2 * 0.5 = 1 unit high and y counts upward, so 8 pixels down
  // from the top is 1 - 8 / 32 = 0.75.
  EXPECT_EQ(m.parallaxOrigin, (host::Vec2{0.5f, 0.75f})) << "half a cell in, a quarter cell down";
}
