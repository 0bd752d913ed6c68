// Loading a large level map: JSON parsing, tile decoding and collider merging, once per level.
// Prints colliders per filled cell so a change in merging shows up next to the time.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "host/core/Log.h"
#include "host/level/MapLoader.h"

namespace {

using nlohmann::json;

// Rolling ground with slopes, gaps and one-way platforms, `width` x 40 cells of 64 pixels.
std::string makeMap(int width) {
  // Fixed, so the map's size grows only with its width.
  const int height = 40;
  // A rectangle as wide as the tile. y counts pixels down from the tile's top edge, so box(0, 12)
  // is a strip along the top.
  auto box = [](double y, double h) { return json{{"id", 1}, {"x", 0}, {"y", y}, {"width", 64}, {"height", h}}; };
  // Turns [x, y] pairs into the list of point objects that a polygon is stored as.
  auto tri = [](json pts) {
    json list = json::array();
    for (auto& p : pts) list.push_back({{"x", p[0]}, {"y", p[1]}});
    return json{{"id", 1}, {"x", 0}, {"y", 0}, {"polygon", list}};
  };
  // One tile with one collision shape; the fields of `extra` are merged in last and would replace
  // fields of the same name.
  auto tile = [](int id, json shape, json extra = json::object()) {
    json t = {{"id", id}, {"image", "t.png"}, {"imagewidth", 64}, {"imageheight", 64},
              {"objectgroup", {{"objects", json::array({shape})}}}};
    t.update(extra);
    return t;
  };
  // Ids 0 to 3 become 1 to 4 in the layer data, since the tileset's firstgid is 1 and 0 means an
  // empty cell. In order: a solid block, a slope rising to the right, one falling to the right,
  // and a one-way strip 12 pixels thick.
  json tiles = json::array({tile(0, box(0, 64)), tile(1, tri(json::array({{0, 64}, {64, 0}, {64, 64}}))),
                            tile(2, tri(json::array({{0, 0}, {64, 64}, {0, 64}}))),
                            tile(3, box(0, 12), {{"properties", {{{"name", "oneWay"}, {"type", "bool"}, {"value", true}}}}})});
  std::vector<unsigned> data(static_cast<size_t>(width) * height, 0);
  // Rows are stored from the top down, while yUp counts from the bottom. At width 300, cell (5, 0)
  // is in row 39, at index 39 * 300 + 5 = 11705.
  auto set = [&](int x, int yUp, unsigned gid) { data[static_cast<size_t>(height - 1 - yUp) * width + x] = gid; };
  for (int x = 0; x < width; ++x) {
    // The terrain repeats every 40 columns.
    int phase = x % 40;
    if (phase >= 30 && phase < 33) continue;  // a pit
    // Four cells deep, and five in columns 10 to 19 of the pattern.
    int ground = 4 + (phase >= 10 && phase < 20 ? 1 : 0);
    for (int y = 0; y < ground; ++y) set(x, y, 1);
    // The ground is still 4 deep here, so the slope fills row 4 and leads up to the raised stretch
    // that starts in the next column.
    if (phase == 9) set(x, ground, 2);
    if (phase == 20) set(x, ground - 1, 3);
    // A platform four cells long in row 7, with three empty rows between it and the ground.
    if (phase >= 24 && phase < 28) set(x, ground + 3, 4);
  }
  // The extra braces matter: a list of string-led pairs becomes a JSON object, and one more pair
  // of braces around it makes an array holding that object.
  json m = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", width}, {"height", height},
            {"tilewidth", 64}, {"tileheight", 64},
            {"tilesets", {{{"firstgid", 1}, {"name", "t"}, {"tilewidth", 64}, {"tileheight", 64}, {"tiles", tiles}}}},
            {"layers", {{{"type", "tilelayer"}, {"name", "Ground"}, {"width", width}, {"height", height}, {"data", data}}}}};
  return m.dump();
}

// The same map saved in the editor's XML form with CSV layer data, or as JSON with its layer
// packed by zlib under Base64: loading must stay linear in the map's size in every form.
std::string asTmx(const std::string& jsonText) {
  // Works from makeMap's output only: it knows that map's single tileset, single layer and two
  // kinds of shape, and writes fixed values for the rest.
  json m = json::parse(jsonText);
  std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width=")" +
                    std::to_string(m["width"].get<int>()) + R"(" height=")" + std::to_string(m["height"].get<int>()) +
                    R"(" tilewidth="64" tileheight="64" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="64" tileheight="64" tilecount="4" columns="0">
)";
  for (const json& t : m["tilesets"][0]["tiles"]) {
    out += "  <tile id=\"" + std::to_string(t["id"].get<int>()) + "\">";
    out += "<image width=\"64\" height=\"64\" source=\"t.png\"/>";
    // The property is written out as oneWay without looking at its name, which holds because
    // makeMap gives properties to no other tile.
    if (t.contains("properties")) out += R"(<properties><property name="oneWay" type="bool" value="true"/></properties>)";
    out += "<objectgroup>";
    for (const json& o : t["objectgroup"]["objects"]) {
      if (o.contains("polygon")) {
        out += R"(<object id="1" x="0" y="0"><polygon points=")";
        // The points are whole pixels, written as "x,y" pairs with a space after each.
        for (const json& p : o["polygon"]) out += std::to_string(p["x"].get<int>()) + "," + std::to_string(p["y"].get<int>()) + " ";
        out += R"("/></object>)";
      } else {
        out += "<object id=\"1\" x=\"0\" y=\"" + std::to_string(o["y"].get<double>()) + "\" width=\"64\" height=\"" +
               std::to_string(o["height"].get<double>()) + "\"/>";
      }
    }
    out += "</objectgroup></tile>\n";
  }
  const json& layer = m["layers"][0];
  out += " </tileset>\n <layer id=\"1\" name=\"Ground\" width=\"" + std::to_string(layer["width"].get<int>()) +
         "\" height=\"" + std::to_string(layer["height"].get<int>()) + "\">\n  <data encoding=\"csv\">\n";
  bool first = true;
  for (const json& g : layer["data"]) {
    // Commas go between numbers only, with none after the last. The cells keep the order of the
    // JSON array.
    if (!first) out += ',';
    out += std::to_string(g.get<unsigned>());
    first = false;
  }
  out += "\n  </data>\n </layer>\n</map>\n";
  return out;
}

std::string asZlibJson(const std::string& jsonText) {
  json m = json::parse(jsonText);
  json& layer = m["layers"][0];
  std::vector<unsigned char> raw;
  for (const json& g : layer["data"]) {
    auto v = g.get<std::uint32_t>();
    // Four bytes per cell, lowest first, whatever the machine's own byte order: 3 becomes 3, 0, 0,
    // 0.
    for (int k = 0; k < 4; ++k) raw.push_back(static_cast<unsigned char>(v >> (8 * k)));
  }
  // compressBound gives the largest size the result can have. compress then sets `size` to the
  // bytes really used, and the buffer is cut to that.
  std::vector<unsigned char> packed(compressBound(raw.size()));
  uLongf size = packed.size();
  compress(packed.data(), &size, raw.data(), raw.size());
  packed.resize(size);
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < packed.size(); i += 3) {
    // Three bytes form 24 bits, written as four characters of six bits each. Bytes past the end
    // count as zero and their characters become '='. A lone last byte 255 gives the values 63 and
    // 48, hence "/w==".
    unsigned v = packed[i] << 16 | (i + 1 < packed.size() ? packed[i + 1] << 8 : 0) | (i + 2 < packed.size() ? packed[i + 2] : 0);
    text += k[(v >> 18) & 63];
    text += k[(v >> 12) & 63];
    text += i + 1 < packed.size() ? k[(v >> 6) & 63] : '=';
    text += i + 2 < packed.size() ? k[v & 63] : '=';
  }
  // The text takes the place of the number array, so the two fields below are needed to say how to
  // unpack it.
  layer["data"] = text;
  layer["encoding"] = "base64";
  layer["compression"] = "zlib";
  return m.dump();
}

void BM_LoadMap(benchmark::State& state) {
  host::Log::setEcho(false);
  // Built before the loop, so only the loading is timed.
  std::string text = makeMap(static_cast<int>(state.range(0)));
  size_t colliders = 0, filled = 0;
  for (auto _ : state) {
    host::MapData map = host::MapLoader::loadFromString(text, "bench.tmj", "");
    colliders = map.colliders.size();
    // Started afresh each time, so the counters describe one map and not the sum over all
    // iterations.
    filled = 0;
    for (const auto& c : map.tileLayers[0].cells) filled += c.empty() ? 0 : 1;
    benchmark::DoNotOptimize(map);
  }
  state.counters["cells"] = static_cast<double>(filled);
  state.counters["colliders"] = static_cast<double>(colliders);
  // Lower means more merging. By makeMap's pattern 40 columns hold 163 filled cells, so a map 2000
  // wide has 8150.
  state.counters["colliders_per_cell"] = filled ? static_cast<double>(colliders) / static_cast<double>(filled) : 0;
  // Gives bytes per second, which should stay about level between the two widths if loading is
  // linear.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadMap)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

// Declared ahead because the benchmarks below use it before its definition.
void loadEach(benchmark::State& state, const std::string& text);

void BM_LoadMapTmx(benchmark::State& state) {
  // The map is made and converted before loadEach starts its loop, so neither is timed. The
  // temporary string lives until the call returns.
  loadEach(state, asTmx(makeMap(static_cast<int>(state.range(0)))));
}
void BM_LoadMapZlib(benchmark::State& state) {
  loadEach(state, asZlibJson(makeMap(static_cast<int>(state.range(0)))));
}

// Valid but unusual maps that once loaded in quadratic time: a large image collection whose tile
// entries come in descending order, a map with very many properties, and very many tile layers.
std::string makeCollectionMap(int tiles) {
  json entries = json::array();
  // From the highest id down, so a loader that keeps its tiles sorted by inserting would shift all
  // earlier entries each time. The map has no layers, which leaves the tileset as the main cost.
  for (int id = tiles - 1; id >= 0; --id)
    entries.push_back({{"id", id}, {"image", "t.png"}, {"imagewidth", 64}, {"imageheight", 64}});
  json m = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 4}, {"height", 4}, {"tilewidth", 64},
            {"tileheight", 64},
            {"tilesets", {{{"firstgid", 1}, {"name", "c"}, {"tilewidth", 64}, {"tileheight", 64}, {"tiles", entries}}}},
            {"layers", json::array()}};
  return m.dump();
}

std::string makePropertiesMap(int count) {
  json props = json::array();
  // Every name is different, so no property replaces another and a search by name meets the full
  // list.
  for (int i = 0; i < count; ++i) props.push_back({{"name", "p" + std::to_string(i)}, {"type", "int"}, {"value", i}});
  json m = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 4}, {"height", 4}, {"tilewidth", 64},
            {"tileheight", 64}, {"tilesets", json::array()}, {"layers", json::array()}, {"properties", props}};
  return m.dump();
}

std::string makeLayersMap(int layers) {
  json list = json::array();
  // Every third layer is completely filled and the others are empty. Of 2000 layers 667 are
  // filled, each with 32 cells.
  for (int i = 0; i < layers; ++i)
    list.push_back({{"type", "tilelayer"}, {"name", "L" + std::to_string(i)}, {"width", 8}, {"height", 4},
                    {"data", std::vector<unsigned>(32, i % 3 == 0 ? 1u : 0u)}});
  json m = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 8}, {"height", 4}, {"tilewidth", 64},
            {"tileheight", 64},
            {"tilesets", {{{"firstgid", 1}, {"name", "t"}, {"tilewidth", 64}, {"tileheight", 64},
                           {"tiles", {{{"id", 0}, {"image", "t.png"}, {"imagewidth", 64}, {"imageheight", 64}}}}}}},
            {"layers", list}};
  return m.dump();
}

// Times the loading alone, with no counters; the text is read again from the start in each
// iteration.
void loadEach(benchmark::State& state, const std::string& text) {
  host::Log::setEcho(false);
  for (auto _ : state) {
    host::MapData map = host::MapLoader::loadFromString(text, "bench.tmj", "");
    benchmark::DoNotOptimize(map);
  }
}

void BM_LoadCollectionDescending(benchmark::State& state) { loadEach(state, makeCollectionMap(65536)); }
void BM_LoadManyProperties(benchmark::State& state) { loadEach(state, makePropertiesMap(100000)); }
void BM_LoadManyLayers(benchmark::State& state) { loadEach(state, makeLayersMap(2000)); }
BENCHMARK(BM_LoadMapTmx)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMapZlib)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
// One load is enough to tell: with 65,536 tiles, quadratic work would mean billions of steps.
BENCHMARK(BM_LoadCollectionDescending)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadManyProperties)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadManyLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
