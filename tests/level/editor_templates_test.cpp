// The object templates of the level editor's Templates panel, placed as the editor saves them:
// each becomes its prefab, standing where its picture showed it in the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/data/Resources.h"
#include "level/LevelWorld.h"
#include "support/Scratch.h"

using namespace host;
using leveltest::LevelWorld;

TEST(EditorTemplates, EachTemplateBecomesItsPrefabWhereItsPictureStood) {
  LevelWorld world;
  LevelMapBuilder::install();
  test::TempDir dir("templates");
  const std::string templates = std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/templates/";
  // Each template at the same spot of an 8 x 8 map of 64-pixel cells: its picture's bottom-left
  // corner at (128, 320) px, two cells right and three up in the world. A second coin is scaled
  // to twice its size by the designer.
  const char* names[] = {"Coin", "Checkpoint", "FinishFlag", "Archer", "Bat", "Bomber", "Fish", "Grenadier",
                         "Minion", "Summoner", "Swordsman"};
  std::string objects;
  int id = 0;
  for (const char* n : names) {
    if (id++) objects += ",";
    objects += R"({"id": )" + std::to_string(id) + R"(, "template": ")" + templates + n + R"(.tx", "x": 128, "y": 320})";
  }
  objects += R"(, {"id": 99, "name": "BigCoin", "template": ")" + templates +
             R"(Coin.tx", "x": 128, "y": 320, "width": 89.6, "height": 89.6})";
  std::ofstream(dir.path / "placed.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 8, "height": 8, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "tilesets": [{"firstgid": 1, "source": ")" + templates + R"(prefabs.tsx"}],
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [)" + objects + "]}]}";
  GameObject* map = Resources::loadTemplate((dir.path / "placed.tmj").string());
  ASSERT_TRUE(map) << world.logText();
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  struct Placed {
    const char* object;
    Vec2 origin;  // where the prefab's origin must be, world units
  } expected[] = {
      {"Coin", {2.35f, 3.35f}},        // centred on its 0.7-unit picture
      {"BigCoin", {2.7f, 3.7f}},       // centred on its 1.4-unit picture
      {"Checkpoint", {2.5f, 3}},       // the flag's foot: the bottom middle of its picture
      {"FinishFlag", {2.3f, 3}},       // the pole stands 0.3 in from the left
      {"Swordsman", {2.75f, 3}},       // feet at the bottom middle of the 1.5-unit picture
      {"Bat", {2.75f, 3.75f}},         // a flier: at its picture's centre
  };
  for (const Placed& p : expected) {
    GameObject* o = map->findChild(std::string("Objects/") + p.object);
    ASSERT_TRUE(o) << p.object;
    EXPECT_NEAR(o->transform().position().x, p.origin.x, 1e-4) << p.object;
    EXPECT_NEAR(o->transform().position().y, p.origin.y, 1e-4) << p.object;
  }
  EXPECT_EQ(map->findChild("Objects")->children().size(), std::size(names) + 1);
}
