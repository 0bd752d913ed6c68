#pragma once
// Small maps written in code for the loader tests: a 64-pixel grid and a tileset whose tiles each
// stand for one kind of collision shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "host/core/Log.h"
#include "host/level/MapLoader.h"

namespace levelfixture {

using nlohmann::json;

// Tile ids of shapesTileset() (add firstgid 1 for the map's tile numbers).
enum ShapeTile {
  kFull = 0,       // box over the whole tile
  kSlope45 = 1,    // triangle rising to the right
  kOneWay = 2,     // thin box at the top, property oneWay
  kHalfBox = 3,    // box over the lower half
  kRampLow = 4,    // 26.57° ramp, first tile: height 0 -> 0.5
  kRampHigh = 5,   // second tile: height 0.5 -> 1
  kCorner = 6,     // a concave L: the lower half plus the left half
  kStrip = 7,      // box in the top-left: 32 x 16 pixels (asymmetric, to see flips)
  kThrough = 8,    // thin box at the top, class "Through"
  kBall = 9,       // round ellipse
};

constexpr unsigned kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

inline json rect(double x, double y, double w, double h) {
  return {{"id", 1}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"rotation", 0}};
}
inline json poly(std::initializer_list<std::pair<double, double>> pts) {
  json list = json::array();
  for (auto [x, y] : pts) list.push_back({{"x", x}, {"y", y}});
  return {{"id", 1}, {"x", 0}, {"y", 0}, {"polygon", list}};
}
inline json tile(int id, std::initializer_list<json> shapes, json extra = json::object()) {
  json t = {{"id", id},
            {"image", "png/tile" + std::to_string(id) + ".png"},
            {"imagewidth", 64},
            {"imageheight", 64},
            {"objectgroup", {{"objects", json::array()}}}};
  for (const json& s : shapes) t["objectgroup"]["objects"].push_back(s);
  t.update(extra);
  return t;
}

inline json shapesTileset(int firstGid = 1) {
  json tiles = json::array({
      tile(kFull, {rect(0, 0, 64, 64)}),
      tile(kSlope45, {poly({{0, 64}, {64, 0}, {64, 64}})}),
      tile(kOneWay, {rect(0, 0, 64, 16)}, {{"properties", {{{"name", "oneWay"}, {"type", "bool"}, {"value", true}}}}}),
      tile(kHalfBox, {rect(0, 32, 64, 32)}),
      tile(kRampLow, {poly({{0, 64}, {64, 32}, {64, 64}})}),
      tile(kRampHigh, {poly({{0, 64}, {0, 32}, {64, 0}, {64, 64}})}),
      tile(kCorner, {poly({{0, 0}, {32, 0}, {32, 32}, {64, 32}, {64, 64}, {0, 64}})}),
      tile(kStrip, {rect(0, 0, 32, 16)}),
      tile(kThrough, {rect(0, 0, 64, 16)}, {{"type", "Through"}}),
      tile(kBall, {{{"id", 1}, {"x", 16}, {"y", 16}, {"width", 32}, {"height", 32}, {"ellipse", true}}}),
  });
  return {{"firstgid", firstGid}, {"name", "shapes"}, {"tilewidth", 64}, {"tileheight", 64}, {"tilecount", 10},
          {"columns", 0}, {"tiles", tiles}};
}

// A tile layer from rows written top row first, as the editor shows them; -1 = empty cell,
// otherwise a tile id of the first tileset (flip bits may be or-ed in through `raw`).
inline json tileLayer(const std::string& name, std::initializer_list<std::initializer_list<long long>> rows) {
  json data = json::array();
  int height = 0, width = 0;
  for (const auto& row : rows) {
    width = static_cast<int>(row.size());
    ++height;
    for (long long v : row) data.push_back(v < 0 ? 0 : static_cast<unsigned>(v) + 1u);
  }
  return {{"type", "tilelayer"}, {"id", 1}, {"name", name}, {"width", width}, {"height", height},
          {"opacity", 1}, {"visible", true}, {"data", data}};
}
// Tile id plus flip bits, for tileLayer rows.
inline long long flipped(int id, unsigned flips) { return static_cast<long long>(flips | static_cast<unsigned>(id)); }

inline json map(int width, int height, json layers, json tilesets = json::array({shapesTileset()})) {
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"width", width}, {"height", height},
          {"tilewidth", 64}, {"tileheight", 64}, {"infinite", false}, {"tilesets", tilesets}, {"layers", layers}};
}

inline host::MapData load(const json& m, const host::MapLoadOptions& options = {}) {
  return host::MapLoader::loadFromString(m.dump(), "test.tmj", LEVEL_TEST_DATA, options);
}

// Keeps the error lines of a test out of the output and in memory.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Log::setEcho(false);
    host::Log::clearCaptured();
    host::Log::startCapture();
  }
  void TearDown() override {
    host::Log::stopCapture();
    host::Log::clearCaptured();
    host::Log::setEcho(true);
  }
};

}  // namespace levelfixture
