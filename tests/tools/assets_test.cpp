// Checks the committed art and level data the way the game will meet them: every picture loads
// with the game's SVG loader at its documented size and keeps to the palette, the tileset's
// tiles point at real files and carry physics-safe collision shapes, and the movement test map
// is walkable from its start to its end by running right and jumping.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path assets() {
  const char* env = std::getenv("RIDGELINE_ASSETS");
  return env ? fs::path(env) : fs::path(RIDGELINE_SOURCE_ASSETS);
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json readJson(const fs::path& p) { return json::parse(readText(p)); }

constexpr double kTile = 64;

// The documented palette (docs/art.md).
const std::set<std::string> kPalette = {"#2B2238", "#F7F3E8", "#BEE3F0", "#8DB0D6", "#78C150",
                                        "#4A9448", "#B9784A", "#7F4E35", "#9C9FB5", "#62657F",
                                        "#3D4E9A", "#2C3770", "#D8463B", "#F0B648", "#F1C29A", "#6E3F86"};

struct Size {
  int w, h;
};

// Picture sizes by file-name prefix, in source px (64 px = 1 world unit).
Size expectedSize(const fs::path& file) {
  const std::string folder = file.parent_path().filename().string();
  const std::string name = file.stem().string();
  if (folder == "tiles") return {64, 64};
  if (folder == "player" || folder == "character2" || folder == "character3") return {64, 96};
  if (folder == "controls") return {128, 128};
  if (folder == "ui") return name == "logo" ? Size{360, 260} : Size{64, 64};  // the splash logo
  if (folder == "enemies")  // poses 96 x 96, shots and icons 32 x 32, the health bar 64 x 8
    return name.rfind("bar_", 0) == 0 ? Size{64, 8} : name.rfind("small_", 0) == 0 ? Size{32, 32} : Size{96, 96};
  if (folder == "level") return {64, 128};
  if (folder == "platforms") {  // sizes listed in tools/art/make_platforms.py
    if (name == "plank") return {192, 32};
    if (name == "chain_link") return {32, 16};
    return {128, 64};  // lift, cart
  }
  if (folder == "traps") {  // sizes listed in tools/art/make_traps.py; the rest are 64 x 64
    static const std::pair<const char*, Size> kTraps[] = {
        {"spark_", {32, 32}}, {"debris_", {24, 24}}, {"spear", {16, 96}}, {"dust", {96, 48}}, {"vent", {64, 32}},
        {"flame_", {64, 128}}, {"mine_", {48, 32}}, {"shot", {24, 24}}};
    for (const auto& [prefix, size] : kTraps)
      if (name.rfind(prefix, 0) == 0) return size;
    return {64, 64};
  }
  if (folder == "items") {  // sizes listed in tools/art/make_items.py; pick-ups are 64 x 64
    static const std::pair<const char*, Size> kItems[] = {{"crate_piece_", {24, 24}}, {"finish_flag", {64, 128}},
                                                          {"teleport_pad", {128, 32}}, {"sign_post", {64, 96}},
                                                          {"hint_", {192, 112}}};
    for (const auto& [prefix, size] : kItems)
      if (name.rfind(prefix, 0) == 0) return size;
    return {64, 64};
  }
  if (folder == "combat") {  // sizes listed in tools/art/make_combat.py
    static const std::pair<const char*, Size> kCombat[] = {
        {"dart", {48, 16}},      {"power_dart", {64, 32}}, {"arrow", {64, 16}},   {"spark_", {64, 64}},
        {"burst_", {96, 96}},    {"explosion_", {192, 192}}, {"hero_", {64, 96}},
        {"grenade", {32, 32}},   {"spikes", {64, 32}},     {"fire_", {64, 64}},   {"water", {64, 64}}};  // water, water_deep
    for (const auto& [prefix, size] : kCombat)
      if (name.rfind(prefix, 0) == 0) return size;
  }
  if (folder == "bosses") {  // sizes listed in tools/art/make_bosses.py
    static const std::pair<const char*, Size> kBosses[] = {
        {"stone_puff_", {96, 96}}, {"stone", {48, 48}}, {"tornado_", {64, 64}}, {"orb", {32, 32}},
        {"spike", {64, 24}},       {"blast_", {96, 96}}, {"launcher", {64, 64}}};
    for (const auto& [prefix, size] : kBosses)
      if (name.rfind(prefix, 0) == 0) return size;
  }
  if (folder == "background") {  // bands 20 units wide, their plain fills, one cloud
    if (name == "far") return {1280, 250};
    if (name == "near") return {1280, 224};
    if (name == "cloud") return {128, 64};
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "_fill") == 0) return {8, 8};
  }
  if (name.rfind("jump_dust", 0) == 0) return {128, 64};
  if (name.rfind("land_puff", 0) == 0) return {192, 64};
  return {0, 0};
}

int opaquePixels(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  int count = 0;
  const auto* px = static_cast<const Uint8*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) count += px[y * rgba->pitch + x * 4 + 3] > 0;
  SDL_FreeSurface(rgba);
  return count;
}

// --- collision geometry in world units, y up, for a tile placed at column 0 row 0 ---

using Poly = std::vector<std::pair<double, double>>;

Poly shapeOf(const json& object) {
  const double ox = object.value("x", 0.0), oy = object.value("y", 0.0);
  Poly p;
  if (object.contains("polygon")) {
    for (const auto& v : object["polygon"])
      p.emplace_back((ox + v["x"].get<double>()) / kTile, 1 - (oy + v["y"].get<double>()) / kTile);
  } else {
    const double w = object["width"].get<double>(), h = object["height"].get<double>();
    for (auto [x, y] : {std::pair{ox, oy}, {ox + w, oy}, {ox + w, oy + h}, {ox, oy + h}})
      p.emplace_back(x / kTile, 1 - y / kTile);
  }
  return p;
}

// Highest point of a polygon on the vertical line at x; NaN when the line misses it.
double topAt(const Poly& p, double x) {
  double top = NAN;
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto [ax, ay] = p[i];
    auto [bx, by] = p[(i + 1) % p.size()];
    if ((ax - x) * (bx - x) > 0 || ax == bx) continue;
    double y = ay + (by - ay) * (x - ax) / (bx - ax);
    if (std::isnan(top) || y > top) top = y;
  }
  return top;
}

bool convexAndProper(const Poly& p) {
  if (p.size() < 3 || p.size() > 8) return false;  // the physics engine's polygon limits
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto [ax, ay] = p[i];
    auto [bx, by] = p[(i + 1) % p.size()];
    auto [cx, cy] = p[(i + 2) % p.size()];
    double cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
    if (std::fabs(cross) < 1e-9) return false;  // collinear or repeated points
    int s = cross > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

struct Tile {
  std::string name, type;
  std::map<std::string, json> properties;
  std::vector<Poly> shapes;
  bool flag(const std::string& key) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.is_boolean() && it->second.get<bool>();
  }
};

std::map<int, Tile> loadTileset(const fs::path& path) {
  std::map<int, Tile> tiles;
  const json doc = readJson(path);
  for (const auto& t : doc["tiles"]) {
    Tile tile;
    tile.name = fs::path(t["image"].get<std::string>()).stem().string();
    tile.type = t.value("type", "");
    for (const auto& p : t.value("properties", json::array())) tile.properties[p["name"]] = p["value"];
    if (t.contains("objectgroup"))
      for (const auto& o : t["objectgroup"]["objects"]) tile.shapes.push_back(shapeOf(o));
    tiles[t["id"].get<int>()] = tile;
  }
  return tiles;
}

}  // namespace

TEST(ArtPictures, EveryPictureLoadsAtItsSizeAndKeepsToThePalette) {
  const std::regex colour("(fill|stroke)=\"(#[0-9A-Fa-f]{6})\"");
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets() / "art")) {
    if (entry.path().extension() != ".svg") continue;
    ++pictures;
    const std::string label = fs::relative(entry.path(), assets()).string();
    SDL_Surface* surface = IMG_Load(entry.path().string().c_str());
    ASSERT_NE(surface, nullptr) << label << ": " << IMG_GetError();
    const Size want = expectedSize(entry.path());
    EXPECT_EQ(surface->w, want.w) << label;
    EXPECT_EQ(surface->h, want.h) << label;
    EXPECT_GT(opaquePixels(surface), 0) << label << " draws nothing";
    SDL_FreeSurface(surface);

    const std::string text = readText(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), colour), end; it != end; ++it) {
      std::string hex = (*it)[2];
      for (auto& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_TRUE(kPalette.count(hex)) << label << " uses " << hex << ", which is not in the palette";
    }
  }
  EXPECT_GE(pictures, 11 + 33 + 2 + 8);  // player frames, tiles, backgrounds, effects
}

TEST(TerrainTileset, TilesPointAtRealFilesAndHaveSafeColliders) {
  const fs::path tsj = assets() / "levels/tiles/terrain.tsj";
  const json doc = readJson(tsj);
  EXPECT_EQ(doc["tilewidth"], 64);
  EXPECT_EQ(doc["tileheight"], 64);
  EXPECT_EQ(doc["tilecount"].get<std::size_t>(), doc["tiles"].size());
  std::set<int> ids;
  for (const auto& t : doc["tiles"]) {
    const std::string image = t["image"];
    EXPECT_TRUE(ids.insert(t["id"].get<int>()).second) << "repeated id " << t["id"];
    SDL_Surface* png = IMG_Load((tsj.parent_path() / image).string().c_str());
    ASSERT_NE(png, nullptr) << image << " is missing; run tools/render_tiles.sh";
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 64);
    SDL_FreeSurface(png);
  }
  int oneWay = 0, blocks = 0;
  for (const auto& [id, tile] : loadTileset(tsj)) {
    ASSERT_TRUE(tile.properties.count("svg")) << tile.name << " has no svg property";
    const std::string svg = tile.properties.at("svg").get<std::string>();
    EXPECT_TRUE(fs::exists(assets() / svg)) << tile.name << ": " << svg;
    EXPECT_EQ(fs::path(svg).stem().string(), tile.name) << "picture and PNG disagree";
    ASSERT_FALSE(tile.shapes.empty()) << tile.name << " has no collision shape";
    for (const Poly& p : tile.shapes) {
      EXPECT_TRUE(convexAndProper(p)) << tile.name << ": collider is not a clean convex polygon";
      for (auto [x, y] : p) {
        EXPECT_TRUE(x >= -1e-9 && x <= 1 + 1e-9 && y >= -1e-9 && y <= 1 + 1e-9) << tile.name;
      }
    }
    if (tile.flag("oneWay")) {
      ++oneWay;
      ASSERT_EQ(tile.shapes.size(), 1u);
      EXPECT_DOUBLE_EQ(topAt(tile.shapes[0], 0.5), 1.0) << "a one-way platform is walked on at its top";
      EXPECT_LT(1.0 - tile.shapes[0][2].second, 0.25) << "a one-way platform is thin";
    }
    blocks += tile.flag("block");
  }
  EXPECT_EQ(oneWay, 1);
  EXPECT_EQ(blocks, 1);
}

TEST(MovementMap, IsWalkableFromStartToEndByRunningAndJumping) {
  const fs::path tmj = assets() / "levels/test/movement.tmj";
  const json map = readJson(tmj);
  ASSERT_EQ(map["orientation"], "orthogonal");
  ASSERT_EQ(map["tilesets"].size(), 1u);
  const auto tiles = loadTileset(tmj.parent_path() / map["tilesets"][0]["source"].get<std::string>());
  const int firstGid = map["tilesets"][0]["firstgid"];
  const int width = map["width"], height = map["height"];

  std::map<std::string, json> props;
  for (const auto& p : map["properties"]) props[p["name"]] = p["value"];
  for (const char* key : {"cameraMinX", "cameraMaxX", "cameraMinY", "cameraMaxY"})
    ASSERT_TRUE(props.count(key) && props[key].is_number()) << key;
  EXPECT_EQ(props["music"], "level1");
  EXPECT_TRUE(fs::exists(assets() / "audio/music/level1.json"));
  EXPECT_EQ(props["cameraMaxX"].get<double>(), width);

  const json* ground = nullptr;
  const json* objects = nullptr;
  for (const auto& layer : map["layers"]) {
    if (layer["name"] == "Ground" && layer["type"] == "tilelayer") ground = &layer;
    if (layer["name"] == "Objects" && layer["type"] == "objectgroup") objects = &layer;
  }
  ASSERT_TRUE(ground && objects);
  ASSERT_EQ((*ground)["data"].size(), std::size_t(width * height));

  // Surface heights at each column's left and right edge (world units, y up); NaN: no ground.
  std::vector<double> left(width, NAN), right(width, NAN);
  std::set<std::string> features;
  auto raise = [](double& h, double v) { if (!std::isnan(v) && (std::isnan(h) || v > h)) h = v; };
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const int gid = (*ground)["data"][std::size_t(row * width + col)];
      if (gid == 0) continue;
      ASSERT_TRUE(tiles.count(gid - firstGid)) << "unknown tile " << gid << " at " << col << "," << row;
      const Tile& tile = tiles.at(gid - firstGid);
      const double base = height - 1 - row;  // the tile's bottom, up from the map's bottom edge
      if (tile.flag("oneWay")) { features.insert("oneway"); continue; }
      if (tile.flag("block")) { features.insert("block"); continue; }
      if (tile.type == "slope") features.insert(tile.name.substr(0, tile.name.rfind('_')));
      for (const Poly& p : tile.shapes) {
        raise(left[col], base + topAt(p, 1e-6));
        raise(right[col], base + topAt(p, 1 - 1e-6));
      }
    }
  }
  for (const char* f : {"slope20_up", "slope20_down", "slope45_up", "slope45_down", "slope60_up",
                        "slope60_down", "oneway", "block"})
    EXPECT_TRUE(features.count(f)) << "the map has no " << f;

  // The player starts standing on the ground.
  const json* player = nullptr;
  for (const auto& o : (*objects)["objects"])
    if (o["type"] == "Player") player = &o;
  ASSERT_NE(player, nullptr) << "no Player object";
  const double startX = (*player)["x"].get<double>() / kTile;
  const double startY = height - (*player)["y"].get<double>() / kTile;
  const int startCol = int(startX);
  EXPECT_NEAR(startY, left[startCol], 0.05) << "the player start is not on the ground";

  // Walk right: surfaces meet exactly inside a slope run; any step up is a wall to jump (the
  // jump rises 3 units), any gap a pit to jump (a run-up jump carries about 4 units).
  // Every step the tiles can make is whole tiles, so a smaller one means mismatched tiles.
  constexpr double kJumpableStep = 2.5, kSeam = 0.99, kJumpableGap = 4;
  int pits = 0, steps = 0, gap = 0;
  double lastGround = right[startCol];
  int col = startCol + 1;
  // The wall section (docs/levels.md) is climbed with wall jumps, not walked: the walk passes
  // over it on the ground it stands on.
  constexpr int kWallSectionFrom = 80, kWallSectionTo = 90;
  for (; col < width; ++col) {
    if (col >= kWallSectionFrom && col <= kWallSectionTo) {
      lastGround = 3;
      continue;
    }
    if (std::isnan(left[col])) {
      ++gap;
      continue;
    }
    if (gap > 0) {
      EXPECT_LE(gap, kJumpableGap) << "the pit before column " << col << " is too wide to jump";
      EXPECT_LE(left[col], lastGround + 1e-6) << "the far side of the pit at " << col << " is higher";
      ++pits;
      gap = 0;
    } else {
      const double rise = left[col] - lastGround;
      EXPECT_FALSE(std::fabs(rise) > 1e-4 && std::fabs(rise) < kSeam)
          << "the surfaces do not meet between columns " << col - 1 << " and " << col
          << " (a seam of " << rise << " units)";
      if (rise > kJumpableStep) break;  // the end wall
      if (rise >= kSeam) ++steps;
    }
    lastGround = right[col];
  }
  EXPECT_EQ(col, width - 1) << "the way is blocked before the end, at column " << col;
  EXPECT_GE(left[width - 1] - right[width - 2], 4.0) << "the end wall should be at least 4 tiles";
  EXPECT_GE(pits, 1);
  EXPECT_GE(steps, 2);  // the step and the wall before the end
}

// The levels of world 1 are walked like the movement map: from the Player start to the finish flag
// on the highest surface of each column, every step up jumpable, every pit narrow enough for a run-up
// jump with the air jump, surfaces meeting exactly; and each level has what the table in
// docs/levels.md promises of it (camera limits, its music, one start, three scrolls, a flag,
// checkpoints close enough).
TEST(World1Levels, EachIsWalkableFromStartToFlagAndComplete) {
  std::ifstream aliasesIn(assets() / "resources.json");
  const json aliases = json::parse(aliasesIn);
  int levels = 0;
  for (int n = 1; n <= 10; ++n) {
    const std::string key = "LevelMap/Final Level/Level Map " + std::to_string(n);
    if (!aliases.contains(key) || aliases[key].get<std::string>().rfind("levels/world1/", 0) != 0) continue;
    ++levels;
    SCOPED_TRACE("level " + std::to_string(n));
    const fs::path tmj = assets() / aliases[key].get<std::string>();
    const json map = readJson(tmj);
    ASSERT_EQ(map["tilesets"].size(), 1u);
    EXPECT_EQ(map["tilesets"][0]["source"], "../tiles/terrain.tsj");
    const auto tiles = loadTileset(tmj.parent_path() / map["tilesets"][0]["source"].get<std::string>());
    const int firstGid = map["tilesets"][0]["firstgid"];
    const int width = map["width"], height = map["height"];
    std::map<std::string, json> props;
    for (const auto& p : map["properties"]) props[p["name"]] = p["value"];
    for (const char* k : {"cameraMinX", "cameraMaxX", "cameraMinY", "cameraMaxY"})
      EXPECT_TRUE(props.count(k) && props[k].is_number()) << k;
    ASSERT_TRUE(props.count("music"));
    EXPECT_TRUE(fs::exists(assets() / "audio/music" / (props["music"].get<std::string>() + ".json")));

    const json* ground = nullptr;
    const json* objects = nullptr;
    for (const auto& layer : map["layers"]) {
      if (layer["name"] == "Ground") ground = &layer;
      if (layer["name"] == "Objects") objects = &layer;
    }
    ASSERT_TRUE(ground && objects);
    std::vector<double> left(width, NAN), right(width, NAN);
    auto raise = [](double& h, double v) { if (!std::isnan(v) && (std::isnan(h) || v > h)) h = v; };
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const int gid = (*ground)["data"][std::size_t(row * width + col)];
        if (gid == 0) continue;
        ASSERT_TRUE(tiles.count(gid - firstGid)) << "unknown tile " << gid << " at " << col << "," << row;
        const Tile& tile = tiles.at(gid - firstGid);
        if (tile.flag("oneWay") || tile.flag("block")) continue;
        for (const Poly& p : tile.shapes) {
          raise(left[col], height - 1 - row + topAt(p, 1e-6));
          raise(right[col], height - 1 - row + topAt(p, 1 - 1e-6));
        }
      }

    double startX = -1, flagX = -1;
    int scrolls = 0;
    std::vector<double> checkpoints;
    std::vector<std::pair<int, int>> skipped;  // columns climbed or dashed over, not walked
    for (const auto& o : (*objects)["objects"]) {
      const double x = o["x"].get<double>() / kTile, y = height - o["y"].get<double>() / kTile;
      if (o["name"] == "WalkCheckSkip")
        skipped.emplace_back(int(x), int(x + o["width"].get<double>() / kTile));
      if (o["type"] == "Player") {
        EXPECT_LT(startX, 0) << "two Player objects";
        startX = x;
        EXPECT_NEAR(y, left[int(x)], 0.05) << "the player start is not on the ground";
      }
      if (o["name"] == "FinishFlag") flagX = x;
      if (o["name"] == "Scroll") ++scrolls;
      if (o["type"] == "level/Checkpoint") checkpoints.push_back(x);
      // Untyped objects are places kept for a type not made yet; typed ones must name a prefab.
      if (!o["type"].get<std::string>().empty() && o["type"] != "Player") {
        EXPECT_TRUE(fs::exists(assets() / "prefabs" / (o["type"].get<std::string>() + ".json"))) << o["type"];
      }
    }
    ASSERT_GE(startX, 0) << "no Player object";
    ASSERT_GT(flagX, startX) << "no FinishFlag to the right of the start";
    EXPECT_EQ(scrolls, 3);
    // Checkpoints no further apart than a first-time player crosses in about 40 s.
    constexpr double kMostUnitsBetweenCheckpoints = 45;
    checkpoints.push_back(startX);
    checkpoints.push_back(flagX);
    std::sort(checkpoints.begin(), checkpoints.end());
    for (std::size_t i = 1; i < checkpoints.size(); ++i)
      EXPECT_LE(checkpoints[i] - checkpoints[i - 1], kMostUnitsBetweenCheckpoints) << "after x " << checkpoints[i - 1];

    // The walk: a jump rises 3 units (2.5 is safe); a run-up jump with the air jump carries 5.
    constexpr double kJumpableStep = 2.5, kSeam = 0.99, kJumpableGap = 5;
    double lastGround = right[int(startX)];
    int gap = 0, col = int(startX) + 1;
    for (; col <= int(flagX); ++col) {
      bool skip = false;
      for (auto [from, to] : skipped) skip = skip || (col >= from && col < to);
      if (skip) {
        gap = 0;
        lastGround = NAN;  // the walk goes on from whatever it lands on
        continue;
      }
      if (std::isnan(lastGround)) {
        lastGround = right[col];
        continue;
      }
      if (std::isnan(left[col])) {
        ++gap;
        continue;
      }
      if (gap > 0) {
        EXPECT_LE(gap, kJumpableGap) << "the pit before column " << col << " is too wide to jump";
        EXPECT_LE(left[col], lastGround + 1e-6) << "the far side of the pit at " << col << " is higher";
        gap = 0;
      } else {
        const double rise = left[col] - lastGround;
        EXPECT_FALSE(std::fabs(rise) > 1e-4 && std::fabs(rise) < kSeam)
            << "the surfaces do not meet between columns " << col - 1 << " and " << col;
        if (rise > kJumpableStep) break;
      }
      lastGround = right[col];
    }
    EXPECT_EQ(col, int(flagX) + 1) << "the way is blocked before the flag, at column " << col;
  }
  EXPECT_GE(levels, 1) << "no level of world 1 is registered";
}

// The walker's animator speaks exactly the walker's contract: the parameter it sets, the triggers
// it fires, and the release frames of its bolt and its pups.
TEST(WalkerAnimator, HasTheWalkersParametersAndCallsItsReleaseEvents) {
  for (const char* file : {"anim/enemies/walker.json", "anim/enemies/pup.json"}) {
    std::string text = readText(assets() / file);
    text.erase(0, text.find('{'));  // the leading comment line
    const json doc = json::parse(text);
    std::map<std::string, std::string> params;
    for (const auto& p : doc["parameters"]) params[p["name"]] = p["type"];
    EXPECT_EQ(params["speed"], "float") << file;
    for (const char* trigger : {"attack", "throw", "spawn", "hurt", "die"})
      EXPECT_EQ(params[trigger], "trigger") << file << ": " << trigger;
    std::map<std::string, std::vector<std::string>> events;
    for (const auto& clip : doc["clips"])
      for (const auto& e : clip.value("events", json::array())) events[clip["name"]].push_back(e["op"]);
    if (std::string(file) == "anim/enemies/walker.json") {
      EXPECT_EQ(events["throw"], std::vector<std::string>{"AnimFire"});
      EXPECT_EQ(events["spawn"], std::vector<std::string>{"AnimSpawn"});
      EXPECT_EQ(events.size(), 2u);
    }
  }
}

// The flame vent's burst ends only when its clip says so: the "fire" clip must call Stopped.
TEST(TrapAnimators, TheVentsBurstClipCallsStopped) {
  std::string text = readText(assets() / "anim/traps/vent.json");
  text.erase(0, text.find('{'));  // the leading comment line
  const json doc = json::parse(text);
  std::vector<std::string> ops;
  for (const auto& clip : doc["clips"])
    if (clip["name"] == "fire")
      for (const auto& e : clip.value("events", json::array())) ops.push_back(e["op"]);
  EXPECT_EQ(ops, std::vector<std::string>{"Stopped"});
}

// The character cards of the shipped main menu: each card's template is listed by the character
// holder at the place that gives it the card's number as its identity (else picking it would keep
// the level's own player), and each shop character has every pose the hero has, in its own pictures.
void forEachComponent(const json& objects, const std::string& type, const std::function<void(const json&)>& visit) {
  for (const auto& o : objects) {
    for (const auto& c : o.value("components", json::array()))
      if (c.value("type", "") == type) visit(c);
    forEachComponent(o.value("children", json::array()), type, visit);
  }
}

json readAnim(const fs::path& p) {
  std::string text = readText(p);
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

TEST(ShopCharacters, EveryCardIsListedByTheHolderAndHasTheHerosPoses) {
  std::vector<std::string> holderList;
  forEachComponent(readJson(assets() / "prefabs/flow/Settings.json")["children"], "CharacterHolder",
                   [&](const json& c) {
                     for (const auto& t : c["Characters"]) holderList.push_back(t["prefab"]);
                   });
  ASSERT_EQ(holderList.size(), 3u);
  int cards = 0;
  forEachComponent(readJson(assets() / "scenes/MainMenu.json")["objects"], "MainMenu_ChracterChoose",
                   [&](const json& c) {
                     ++cards;
                     const int id = c["characterID"];
                     const std::string prefab = c["CharacterTemplate"]["prefab"];
                     ASSERT_GE(id, 1);
                     ASSERT_LE(id, static_cast<int>(holderList.size()));
                     EXPECT_EQ(holderList[static_cast<size_t>(id - 1)], prefab) << "card " << id;
                   });
  EXPECT_EQ(cards, 3);

  const json hero = readAnim(assets() / "anim/player.json");
  for (const char* character : {"character2", "character3"}) {
    SCOPED_TRACE(character);
    const json prefab = readJson(assets() / "prefabs/characters" / (std::string("Character") + character[9] + ".json"));
    const std::string controller = "anim/" + std::string(character) + ".json";
    EXPECT_NE(prefab.dump().find(controller), std::string::npos) << "the template does not use " << controller;
    const json anim = readAnim(assets() / controller);
    ASSERT_EQ(anim["clips"].size(), hero["clips"].size());
    for (size_t i = 0; i < hero["clips"].size(); ++i) {
      EXPECT_EQ(anim["clips"][i]["name"], hero["clips"][i]["name"]);
      EXPECT_EQ(anim["clips"][i]["frames"].size(), hero["clips"][i]["frames"].size());
      for (const auto& frame : anim["clips"][i]["frames"]) {
        if (!frame.is_string() && !frame.contains("picture")) continue;  // a pause: the picture before holds
        const std::string picture = frame.is_string() ? frame.get<std::string>() : frame["picture"].get<std::string>();
        EXPECT_EQ(picture.rfind("art/" + std::string(character) + "/", 0), 0u) << picture;
        EXPECT_TRUE(fs::exists(assets() / picture)) << picture;
      }
    }
  }
}
