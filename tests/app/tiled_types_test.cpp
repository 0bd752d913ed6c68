// The level editor's project file and object types, written from the registered field lists: the
// committed copies match what the code exports, they hold the prefabs, fields, defaults and
// enumerations a designer needs, and what the editor saves from them plays.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "app/TiledTypes.h"
#include "host/core/Log.h"
#include "support/Scratch.h"

namespace tiledtypes {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kLevels = fs::path(RIDGELINE_SOURCE_ASSETS) / "levels";

int run(std::vector<std::string> args, const test::TempDir& dir) {
  return apptest::run(std::move(args), dir.path / "data");
}

const json& classNamed(const json& project, const std::string& name) {
  static const json none;
  for (const json& t : project["propertyTypes"])
    if (t["name"] == name) return t;
  return none;
}

const json* member(const json& cls, const std::string& name) {
  if (!cls.contains("members")) return nullptr;
  for (const json& m : cls["members"])
    if (m["name"] == name) return &m;
  return nullptr;
}

}  // namespace tiledtypes
using tiledtypes::classNamed;
using tiledtypes::json;
using tiledtypes::kLevels;
using tiledtypes::member;
namespace fs = std::filesystem;

TEST(TiledTypes, TheCommittedFilesAreWhatTheCodeExports) {
  test::TempDir dir("tiled-types");
  test::CapturedLog log;
  ASSERT_EQ(tiledtypes::run({"--export-tiled-types", dir.path.string()}, dir), 0);
  EXPECT_EQ(host::Log::countContaining("cannot"), 0);
  for (const char* file : {"ridgeline.tiled-project", "objecttypes.xml"})
    EXPECT_TRUE(apptest::readAll(dir.path / file) == apptest::readAll(kLevels / file))
        << "assets/levels/" << file << " is out of date with the prefabs or their fields; refresh it with\n    "
        << app::kTiledTypesRefreshCommand << "\nand commit the result";
}

TEST(TiledTypes, AnExportIntoAFolderThatIsNotThereIsABadStart) {
  test::TempDir dir("tiled-types");
  test::CapturedLog log;
  EXPECT_EQ(tiledtypes::run({"--export-tiled-types", (dir.path / "missing").string()}, dir), 2);
  EXPECT_EQ(host::Log::countContaining("missing is not a folder"), 1);
}

// A renamed or retyped field, a changed default or a lost enumeration value fails here.
TEST(TiledTypes, PrefabsListTheirFieldsWithTypesAndDefaults) {
  const json project = json::parse(apptest::readAll(kLevels / "ridgeline.tiled-project"));
  struct Row {
    const char* prefab;
    const char* member;
    const char* type;
    const char* propertyType;  // "" for plain types
    json value;
  };
  const Row rows[] = {
      {"items/Coin", "ItemType.amount", "int", "", 1},
      {"items/Coin", "ItemType.gravity", "bool", "", false},
      {"items/Heart", "ItemType.amount", "int", "", 30},
      {"level/Checkpoint", "BoxCollider2D.size", "class", "Vec2", {{"x", 1}, {"y", 3}}},
      {"level/DarkRoom", "DarkRoomTrigger.roomType", "int", "DarkRoomTrigger::Type", 0},
      {"level/DarkRoom", "SpriteRenderer.size", "class", "Vec2", {{"x", 4}, {"y", 4}}},
      {"level/DarkRoom", "SpriteRenderer.color", "color", "", "#ffffffff"},
      {"level/DarkRoom", "SpriteRenderer.sortingLayer", "string", "", "Default"},
      {"level/InformationSign", "InformationSign.radius", "float", "", 1.5},
      {"level/InformationSign", "InformationSign.hint", "int", "level::HintTopic", 0},
      {"combat/Spikes", "GiveDamageToPlayer.DamageToPlayer", "int", "", 35},
      {"combat/Spikes", "GiveDamageToPlayer.rateDamage", "float", "", 0.2},
      {"enemies/Swordsman", "SmartEnemyGrounded.attackType", "int", "ATTACKTYPE", 1},
      {"enemies/Swordsman", "SmartEnemyGrounded.patrolLimitLeft", "float", "", 2},
      {"enemies/Bat", "BoxCollider2D.isTrigger", "bool", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.prefab) + " " + r.member);
    const json& cls = classNamed(project, r.prefab);
    ASSERT_EQ(cls.value("type", ""), "class");
    EXPECT_NE(std::find(cls["useAs"].begin(), cls["useAs"].end(), "object"), cls["useAs"].end());
    const json* m = member(cls, r.member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((*m)["type"], r.type);
    EXPECT_EQ(m->value("propertyType", ""), r.propertyType);
    EXPECT_EQ((*m)["value"], r.value);
  }
  // Enumerations carry the code's names, in the order of their values.
  EXPECT_EQ(classNamed(project, "DarkRoomTrigger::Type")["values"], json({"ToTransparent", "ToFill"}));
  EXPECT_EQ(classNamed(project, "ATTACKTYPE")["values"],
            json({"RANGE", "MELEE", "THROW", "CALLMINION", "BOMBER", "NONE"}));
  EXPECT_EQ(classNamed(project, "ATTACKTYPE")["storageType"], "int");
  // Every custom type a member names is in the file, and every prefab has its class.
  for (const json& t : project["propertyTypes"])
    for (const json& m : t.value("members", json::array()))
      if (m.contains("propertyType")) EXPECT_EQ(classNamed(project, m["propertyType"]).is_null(), false) << m;
  int prefabs = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(RIDGELINE_SOURCE_ASSETS) / "prefabs")) {
    if (e.path().extension() != ".json") continue;
    ++prefabs;
    std::string name = fs::relative(e.path(), fs::path(RIDGELINE_SOURCE_ASSETS) / "prefabs").replace_extension().generic_string();
    EXPECT_FALSE(classNamed(project, name).is_null()) << name;
  }
  EXPECT_GT(prefabs, 40);

  // The older editor's object types hold the same defaults; vectors by their members.
  const std::string types = apptest::readAll(kLevels / "objecttypes.xml");
  for (const char* line : {R"(<objecttype name="level/DarkRoom" color="#a0a0a4">)",
                           R"(<property name="SpriteRenderer.size.x" type="float" default="4"/>)",
                           R"(<property name="DarkRoomTrigger.roomType" type="int" propertytype="DarkRoomTrigger::Type" default="0"/>)",
                           R"(<property name="SpriteRenderer.color" type="color" default="#ffffffff"/>)"})
    EXPECT_NE(types.find(line), std::string::npos) << line;
}

// What the editor saves once a designer changed members of those classes: every form builds the
// level without a word in the log about the objects.
TEST(TiledTypes, MembersSavedByTheEditorPlay) {
  test::TempDir dir("tiled-types");
  test::CapturedLog log;
  const fs::path map = dir.path / "designed.tmj";
  std::ofstream(map) << R"({
    "type": "map", "orientation": "orthogonal", "width": 12, "height": 8, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "tilesets": [{"firstgid": 1, "source": ")" + (kLevels / "tiles/terrain.tsj").string() + R"("}],
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "", "type": "Player", "point": true, "x": 64, "y": 320, "rotation": 0, "visible": true},
      {"id": 2, "name": "", "class": "enemies/Swordsman", "point": true, "x": 400, "y": 320, "rotation": 0, "visible": true,
       "properties": [
         {"name": "SmartEnemyGrounded.attackType", "propertytype": "ATTACKTYPE", "type": "int", "value": 0},
         {"name": "SmartEnemyGrounded.patrolLimitLeft", "type": "float", "value": 4}]},
      {"id": 3, "name": "", "type": "level/DarkRoom", "x": 128, "y": 0, "width": 384, "height": 256, "rotation": 0,
       "visible": true, "properties": [
         {"name": "SpriteRenderer.size", "propertytype": "Vec2", "type": "class", "value": {"x": 6, "y": 4}},
         {"name": "SpriteRenderer.color", "type": "color", "value": "#80000000"},
         {"name": "DarkRoomTrigger.roomType", "propertytype": "DarkRoomTrigger::Type", "type": "int", "value": 1}]},
      {"id": 4, "name": "", "type": "level/Checkpoint", "point": true, "x": 640, "y": 320, "rotation": 0, "visible": true,
       "properties": [{"name": "BoxCollider2D.size.y", "type": "float", "value": 5}]}
    ]}]})";
  ASSERT_EQ(tiledtypes::run({"--map", map.string(), "--headless", "--frames", "30"}, dir), 0);
  EXPECT_EQ(host::Log::countContaining("designed.tmj"), 0);
}
