#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "support/TestWorld.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
struct Walker : Component {
  float moveSpeed = 1;
  int lives = 3;
  Ref<GameObject> buddy;
  template <class V>
  void fields(V& v) {
    v("moveSpeed", moveSpeed, FieldRange{0, 50});
    v("lives", lives, FieldRange{0, 9});
    v("buddy", buddy);
  }
};

// Holds a list of other objects, as an activity range does.
struct Keeper : Component {
  std::vector<Ref<GameObject>> listGameObjects;
  template <class V>
  void fields(V& v) {
    v("listGameObjects", listGameObjects);
  }
};

class LevelMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    registerComponent<Walker>();
    registerComponent<Keeper>();
    registerComponent<BoxCollider2D>();
    registerComponent<LevelMapSettings>();
    Project::get().load(test::TestWorld::assetsDir() + "/project.json");
    dir = fs::temp_directory_path() / ("rl_maps_" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    // Stand-ins for the game's prefabs, found before the real ones.
    std::ofstream(dir / "prefabs/Player.json") << R"({"name": "Player", "components": [{"type": "Walker"}]})";
    std::ofstream(dir / "prefabs/Keeper.json") << R"({"name": "Keeper", "components": [{"type": "Keeper"}]})";
    std::ofstream(dir / "prefabs/Zone.json")
        << R"({"name": "Zone", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "Walker"}]})";
    Resources::setRoots({dir.string(), test::TestWorld::assetsDir()});
    LevelMapBuilder::install();
  }
  void TearDown() override { fs::remove_all(dir); }
  test::TestWorld world;
  fs::path dir;
};
}  // namespace

TEST_F(LevelMaps, TheMovementMapBecomesATemplateWithGroundPlatformsAndThePlayer) {
  GameObject* t = Resources::loadTemplate("levels/test/movement.tmj");
  ASSERT_NE(t, nullptr);
  // The map's level objects use game components this engine test does not register; anything
  // else wrong is a fault.
  int otherErrors = 0;
  for (const auto& l : Log::captured())
    otherErrors += l.level == LogLevel::Error && l.text.find("unknown component") == std::string::npos;
  EXPECT_EQ(otherErrors, 0) << world.logText();
  auto* settings = t->getComponent<LevelMapSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->hasCameraLimits);
  EXPECT_GT(settings->cameraMax.x, settings->cameraMin.x);
  EXPECT_EQ(settings->music, "level1");

  GameObject* ground = t->findChild("Ground");  // the tile layer
  ASSERT_NE(ground, nullptr);
  EXPECT_NE(ground->getComponent<TilemapRenderer>(), nullptr);
  int solid = 0, through = 0, blocks = 0;
  for (GameObject* c : t->children()) {
    // The drawn tile layer and the collision objects share the name "Ground"; only the layer
    // carries a TilemapRenderer, so that tells them apart.
    if (c->name() == "Ground" && !c->getComponent<TilemapRenderer>()) {
      EXPECT_EQ(c->layer(), Project::get().layerIndex("Ground"));
      std::vector<Collider2D*> cols;
      c->getComponents(cols);
      solid += static_cast<int>(cols.size());
    }
    if (c->compareTag("Through")) {
      ++through;
      EXPECT_EQ(c->layer(), Project::get().layerIndex("Platform"));
    }
    if (c->getComponent<MapBlock>()) ++blocks;
  }
  // Merged: far fewer shapes than solid tiles.
  EXPECT_GT(solid, 5);
  // The bounds are loose so that the map can be edited. One collider per solid tile would break
  // the upper one.
  EXPECT_LT(solid, 200);
  EXPECT_EQ(through, 1);
  EXPECT_GE(blocks, 1);
  GameObject* player = t->findChild("Objects/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->transform().position().x, 3.5f, 1e-4);

  // A copy in the running scene collides: a ray down from the start finds the ground, and the
  // slopes answer their normals.
  world.addModule<PhysicsModule>();
  world.engine().instantiate(*t);
  RaycastHit2D hit = Physics2D::Raycast({3.5f, 12}, {0, -1}, 20, LayerMask::GetMask({"Ground"}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
  int slopes = 0;
  // Drops a ray every quarter unit across the map. A normal.y near 1 is flat ground and one near 0
  // a wall, so only what lies between counts: a 45° slope gives about 0.71. The count is of rays,
  // not slopes, and a slope one unit wide takes about four.
  for (float x = 0.5f; x < 79; x += 0.25f) {
    RaycastHit2D h = Physics2D::Raycast({x, 13.5f}, {0, -1}, 14, LayerMask::GetMask({"Ground"}));
    if (h && h.normal.y < 0.99f && h.normal.y > 0.2f) ++slopes;
  }
  EXPECT_GT(slopes, 5);
}

TEST_F(LevelMaps, ObjectPropertiesSetFieldsAndBadOnesAreNamed) {
  std::ofstream(dir / "props.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Hero", "type": "Player", "point": true, "x": 64, "y": 192, "width": 0, "height": 0,
       "rotation": 0, "visible": true,
       "properties": [{"name": "moveSpeed", "type": "float", "value": 7.5},
                      {"name": "Walker.lives", "type": "int", "value": 5}]},
      {"id": 2, "name": "", "type": "Zone", "x": 0, "y": 0, "width": 128, "height": 64, "rotation": 0, "visible": true},
      {"id": 3, "name": "", "type": "Dragon", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": true},
      {"id": 4, "name": "", "type": "Zone", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": true,
       "properties": [{"name": "flySpeed", "type": "float", "value": 1}]},
      {"id": 5, "name": "", "type": "../project", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": true}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "props.tmj").string());
  ASSERT_NE(t, nullptr);
  GameObject* hero = t->findChild("Objects/Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_FLOAT_EQ(hero->getComponent<Walker>()->moveSpeed, 7.5f);
  EXPECT_EQ(hero->getComponent<Walker>()->lives, 5);
  EXPECT_NEAR(hero->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(hero->transform().position().y, 1, 1e-4);
  GameObject* zone = t->findChild("Objects/Zone");
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->getComponent<BoxCollider2D>()->size().x, 2);
  EXPECT_NEAR(zone->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(zone->transform().position().y, 3.5f, 1e-4);
  EXPECT_EQ(world.logCount("props.tmj: object 3: unknown type 'Dragon'"), 1) << world.logText();
  EXPECT_EQ(world.logCount("props.tmj: object 4: unknown field 'flySpeed'"), 1) << world.logText();
  // A type is a prefab name, never a path out of the prefab folder.
  EXPECT_EQ(world.logCount("props.tmj: object 5: type '../project' contains '.'"), 1) << world.logText();
  EXPECT_EQ(t->findChild("Objects")->children().size(), 3u) << "nothing was built for the path";
}

// Every further hero of a map is left out with a warning: two thousand of them once exhausted
// the memory.
TEST_F(LevelMaps, AMapHasOnePlayerTheFirst) {
  std::string objects;
  for (int id = 1; id <= 50; ++id)
    objects += std::string(id > 1 ? "," : "") + R"({"id": )" + std::to_string(id) + R"(, "name": "Hero)" +
               std::to_string(id) + R"(", "type": "Player", "point": true, "x": 64, "y": 192})";
  std::ofstream(dir / "heroes.tmj") << R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 4,
    "tilewidth": 64, "tileheight": 64, "tilesets": [],
    "layers": [{"type": "objectgroup", "name": "Objects", "objects": [)" + objects + "]}]}";
  GameObject* t = Resources::loadTemplate((dir / "heroes.tmj").string());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->findChild("Objects")->children().size(), 1u);
  EXPECT_NE(t->findChild("Objects/Hero1"), nullptr);
  EXPECT_EQ(world.logCount("heroes.tmj: object 2: a map has one Player; this one is left out"), 1) << world.logText();
  EXPECT_EQ(world.logCount("a map has one Player"), 49);
}

TEST_F(LevelMaps, ObjectTypedPropertiesReferToThatObjectOfTheMap) {
  // Walkers of another type than Player: a map's further Players are left out.
  std::ofstream(dir / "prefabs/Mate.json") << R"({"name": "Mate", "components": [{"type": "Walker"}]})";
  std::ofstream(dir / "refs.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Hero", "type": "Player", "point": true, "x": 64, "y": 192, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [{"name": "buddy", "type": "object", "value": 3}]},
      {"id": 2, "name": "Lost", "type": "Mate", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [{"name": "Walker.buddy", "type": "object", "value": 99}]},
      {"id": 3, "name": "Pal", "type": "Mate", "point": true, "x": 128, "y": 192, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [{"name": "buddy", "type": "object", "value": 0}]}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "refs.tmj").string());
  ASSERT_NE(t, nullptr);
  GameObject* pal = t->findChild("Objects/Pal");
  // An object built after the one that names it, and no reference for the editor's "none" (0).
  EXPECT_EQ(t->findChild("Objects/Hero")->getComponent<Walker>()->buddy.get(), pal);
  EXPECT_EQ(pal->getComponent<Walker>()->buddy.get(), nullptr);
  EXPECT_EQ(t->findChild("Objects/Lost")->getComponent<Walker>()->buddy.get(), nullptr);
  EXPECT_EQ(world.logCount("refs.tmj: object 2: property 'Walker.buddy' names object 99"), 1) << world.logText();
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  // The level played is a copy of the map: its reference leads to the copy's object.
  GameObject* level = world.engine().instantiate(*t);
  EXPECT_EQ(level->findChild("Objects/Hero")->getComponent<Walker>()->buddy.get(), level->findChild("Objects/Pal"));
}

// A list of references is set from a text property naming placed objects, or from an object
// property (a list of that one); a name placed nowhere is reported.
TEST_F(LevelMaps, ReferenceListsTakeObjectNamesOrOneObject) {
  std::ofstream(dir / "lists.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Range", "type": "Keeper", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true,
       "properties": [{"name": "listGameObjects", "type": "string", "value": "Crate A, Crate B"}]},
      {"id": 2, "name": "Crate A", "type": "Zone", "x": 0, "y": 0, "width": 64, "height": 64, "rotation": 0, "visible": true},
      {"id": 3, "name": "Crate B", "type": "Zone", "x": 64, "y": 0, "width": 64, "height": 64, "rotation": 0, "visible": true}
    ]}, {"type": "objectgroup", "name": "More", "id": 2, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 4, "name": "One", "type": "Keeper", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [{"name": "listGameObjects", "type": "object", "value": 3}]},
      {"id": 5, "name": "Bad", "type": "Keeper", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true,
       "properties": [{"name": "listGameObjects", "type": "string", "value": "Crate A, Nobody"}]}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "lists.tmj").string());
  ASSERT_NE(t, nullptr);
  auto* range = t->findChild("Objects/Range")->getComponent<Keeper>();
  ASSERT_EQ(range->listGameObjects.size(), 2u);
  EXPECT_EQ(range->listGameObjects[0].get(), t->findChild("Objects/Crate A"));
  EXPECT_EQ(range->listGameObjects[1].get(), t->findChild("Objects/Crate B"));
  auto* one = t->findChild("More/One")->getComponent<Keeper>();
  ASSERT_EQ(one->listGameObjects.size(), 1u);
  EXPECT_EQ(one->listGameObjects[0].get(), t->findChild("Objects/Crate B"));
  EXPECT_EQ(t->findChild("More/Bad")->getComponent<Keeper>()->listGameObjects.size(), 1u);
  EXPECT_EQ(world.logCount("lists.tmj: object 5: property 'listGameObjects' names 'Nobody'"), 1) << world.logText();
  // The level played is a copy: the list leads to the copy's objects.
  GameObject* live = world.engine().instantiate(*t);
  EXPECT_EQ(live->findChild("Objects/Range")->getComponent<Keeper>()->listGameObjects[1].get(),
            live->findChild("Objects/Crate B"));
}

// Class properties as the editor saves them: a component with its members nested, or one vector
// field with its x and y. Members left out keep the prefab's values.
TEST_F(LevelMaps, ClassPropertiesSetVectorFieldsMemberByMember) {
  std::ofstream(dir / "prefabs/Box.json")
      << R"({"name": "Box", "components": [{"type": "BoxCollider2D", "size": [4, 4], "offset": [1, 2]}]})";
  std::ofstream(dir / "classes.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Whole", "type": "Box", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [
         {"name": "BoxCollider2D", "type": "class", "propertytype": "BoxCollider2D",
          "value": {"size": {"x": 16, "y": 8.5}, "offset": {"y": -3}}}]},
      {"id": 2, "name": "Field", "type": "Box", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [
         {"name": "BoxCollider2D.size", "type": "class", "propertytype": "Vec2", "value": {"x": 6}},
         {"name": "offset", "type": "class", "propertytype": "Vec2", "value": {"x": 0.5, "y": 0.25}}]},
      {"id": 3, "name": "Bad", "type": "Box", "point": true, "x": 0, "y": 0, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "properties": [
         {"name": "BoxCollider2D.size", "type": "class", "value": {"x": 6, "w": 1}},
         {"name": "BoxCollider2D", "type": "class", "value": {"depth": 2}}]}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "classes.tmj").string());
  ASSERT_NE(t, nullptr);
  auto box = [&](const char* name) { return t->findChild(std::string("Objects/") + name)->getComponent<BoxCollider2D>(); };
  EXPECT_EQ(box("Whole")->size(), Vec2(16, 8.5f));
  EXPECT_EQ(box("Whole")->offset(), Vec2(1, -3));
  EXPECT_EQ(box("Field")->size(), Vec2(6, 4));
  EXPECT_EQ(box("Field")->offset(), Vec2(0.5f, 0.25f));
  // A member the field does not have is refused, naming the field; the prefab's value stays.
  EXPECT_EQ(box("Bad")->size(), Vec2(4, 4));
  EXPECT_EQ(world.logCount("classes.tmj: object 3: object 'classes/Objects/Bad': component 'BoxCollider2D': field 'size'"), 1)
      << world.logText();
  EXPECT_EQ(world.logCount("unknown field 'depth'"), 1) << world.logText();
}

// Tiled 1.8 names the prefab in "type", later versions in "class"; an object with both (a map
// saved by both) is built from its type and the map is warned about once.
TEST_F(LevelMaps, AnObjectsTypeOrClassNamesItsPrefabAndBothWarnOncePerMap) {
  std::ofstream(dir / "names.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.10", "tiledversion": "1.10.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 1, "name": "Old", "type": "Zone", "x": 0, "y": 0, "width": 64, "height": 64, "rotation": 0, "visible": true},
      {"id": 2, "name": "New", "class": "Zone", "x": 0, "y": 0, "width": 64, "height": 64, "rotation": 0, "visible": true},
      {"id": 3, "name": "Both", "type": "Player", "class": "Zone", "point": true, "x": 0, "y": 0, "rotation": 0, "visible": true},
      {"id": 4, "name": "Again", "type": "Zone", "class": "Zone", "x": 0, "y": 0, "width": 64, "height": 64, "rotation": 0, "visible": true}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "names.tmj").string());
  ASSERT_NE(t, nullptr);
  // (One Player only: a map's further ones are left out, so "Old" is a Zone.)
  EXPECT_NE(t->findChild("Objects/Old")->getComponent<BoxCollider2D>(), nullptr);
  EXPECT_NE(t->findChild("Objects/New")->getComponent<BoxCollider2D>(), nullptr);
  EXPECT_EQ(t->findChild("Objects/Both")->getComponent<BoxCollider2D>(), nullptr) << "the type wins";
  EXPECT_NE(t->findChild("Objects/Again"), nullptr);
  EXPECT_EQ(world.logCount("names.tmj: object 3 has both a type ('Player') and a class ('Zone')"), 1) << world.logText();
  EXPECT_EQ(world.logCount("has both a type"), 1) << world.logText();
}

// Both values are far outside their ranges, one above and one below, and each must end at the
// nearer limit with one log line. The lives value is the lowest 32-bit integer, so it also checks
// that the number is read without wrapping.
TEST_F(LevelMaps, ObjectPropertiesAreClampedToTheirFieldsRangesNamingMapObjectAndField) {
  std::ofstream(dir / "ranges.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 64, "tileheight": 64,
    "infinite": false, "tilesets": [], "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "layers": [{"type": "objectgroup", "name": "Objects", "id": 1, "opacity": 1, "visible": true, "x": 0, "y": 0,
      "draworder": "topdown", "objects": [
      {"id": 7, "name": "Hero", "type": "Player", "point": true, "x": 64, "y": 192, "width": 0, "height": 0,
       "rotation": 0, "visible": true,
       "properties": [{"name": "moveSpeed", "type": "float", "value": 1e39},
                      {"name": "Walker.lives", "type": "int", "value": -2147483648}]}
    ]}]})";
  GameObject* t = Resources::loadTemplate((dir / "ranges.tmj").string());
  ASSERT_NE(t, nullptr);
  auto* walker = t->findChild("Objects/Hero")->getComponent<Walker>();
  EXPECT_FLOAT_EQ(walker->moveSpeed, 50);
  EXPECT_EQ(walker->lives, 0);
  // The map keeps float properties as floats: 1e39 arrives as an infinity.
  EXPECT_EQ(world.logCount("ranges.tmj: object 7: object 'ranges/Objects/Hero': component 'Walker': field 'moveSpeed': "
                           "inf is outside 0 to 50; using 50"),
            1)
      << world.logText();
  EXPECT_EQ(world.logCount("field 'lives': -2147483648 is outside 0 to 9; using 0"), 1) << world.logText();
}

// The top bit of a tile number means mirrored left to right, and the rest counts from firstgid. So
// 2147483652 is number 4, which is tile 3 flipped, and 2147483650 is tile 1 flipped. A tile's
// corner in the sheet is 1 + 18 * column, and likewise for rows: tile 1 starts at 19,1 and tile 3
// at 19,19.
TEST_F(LevelMaps, SheetTilesAreDrawnAsPartsOfTheSheetAndSceneryTileObjectsAsSprites) {
  // A 2x2 sheet of 16-pixel tiles, margin 1 and spacing 2; tile 0 animates through tile 3.
  std::ofstream(dir / "sheet.tmj") << R"({
    "type": "map", "orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 16, "tileheight": 16,
    "infinite": false, "version": "1.8", "tiledversion": "1.8.2", "renderorder": "right-down",
    "tilesets": [{"firstgid": 1, "name": "s", "tilewidth": 16, "tileheight": 16, "tilecount": 4, "columns": 2,
      "margin": 1, "spacing": 2, "image": "sheet.png", "imagewidth": 36, "imageheight": 36,
      "tiles": [{"id": 0, "animation": [{"tileid": 0, "duration": 100}, {"tileid": 3, "duration": 50}]}]}],
    "layers": [
      {"type": "tilelayer", "name": "Ground", "id": 1, "width": 2, "height": 2, "data": [1, 0, 2, 2147483652],
       "opacity": 1, "visible": true, "x": 0, "y": 0, "parallaxx": 0.5},
      {"type": "objectgroup", "name": "Things", "id": 2, "opacity": 0.5, "visible": true, "x": 0, "y": 0,
       "draworder": "index", "objects": [
        {"id": 1, "gid": 2147483650, "x": 8, "y": 32, "width": 32, "height": 16, "rotation": 90, "name": "",
         "type": "", "visible": true},
        {"id": 2, "gid": 2, "x": 0, "y": 16, "width": 16, "height": 16, "rotation": 0, "name": "Hero",
         "type": "Player", "visible": true}]}]})";
  GameObject* t = Resources::loadTemplate((dir / "sheet.tmj").string());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  auto* tiles = t->findChild("Ground")->getComponent<TilemapRenderer>();
  ASSERT_NE(tiles, nullptr);
  // The picture table in order of first use from the bottom row up: tile 1, tile 3 (flipped),
  // tile 0; the animation of tile 0 (picture 2) goes through itself and tile 3 (picture 1).
  EXPECT_EQ(tiles->pictures, (std::vector<std::string>{"sheet.png#19,1,16,16", "sheet.png#19,19,16,16",
                                                       "sheet.png#1,1,16,16"}));
  // A picture and its frame count, both 2 here, come first, then a picture and a duration in
  // milliseconds for each frame: picture 2 for 100, picture 1 for 50.
  EXPECT_EQ(tiles->animations, (std::vector<int>{2, 2, 2, 100, 1, 50}));
  // Cells run from the bottom row up, so index 1 is the bottom right one. It holds picture 1, with
  // the flip kept as a bit in the same number.
  EXPECT_EQ(tiles->cells[1], 1 | TilemapRenderer::kFlipX);
  // The map sets only the horizontal factor, so the vertical one stays at 1.
  EXPECT_EQ(tiles->parallax, (Vec2{0.5f, 1}));

  // The untyped tile object is scenery: a sprite at its size, turned about its bottom-left corner,
  // mirrored about its middle, with the layer's opacity. The typed one is its prefab.
  GameObject* things = t->findChild("Things");
  ASSERT_EQ(things->children().size(), 2u);
  // The scenery object has no name to search for, so it is taken by its place in the map's order;
  // the size check above keeps the index valid.
  GameObject* scenery = things->children()[0];
  auto* sprite = scenery->getComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite, "sheet.png#19,1,16,16");
  EXPECT_EQ(sprite->size, (Vec2{2, 1}));
  EXPECT_TRUE(sprite->flipX);
  // The object turns about its bottom-left corner, but the picture is mirrored, so that corner is
  // the bottom right of the unflipped sprite. A pivot of (0, 0) would shift the mirrored picture
  // by its width.
  EXPECT_EQ(sprite->pivot, (Vec2{1, 0}));
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
  EXPECT_NEAR(scenery->transform().position().x, 0.5f, 1e-4);
  // A tile object's y marks its bottom edge, unlike a rectangle's: 2 - 32 / 16 = 0.
  EXPECT_NEAR(scenery->transform().position().y, 0, 1e-4);
  // Angles here grow counterclockwise, so 90° clockwise is -90°, reported as 270.
  EXPECT_NEAR(scenery->transform().eulerAngles().z, 270, 1e-3);  // the editor's 90° clockwise
  EXPECT_NE(t->findChild("Things/Hero")->getComponent<Walker>(), nullptr);
}
