#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/Engine.h"
#include "host/core/Project.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
// Has a field for each kind of value these tests load: number, integer, flag, text, vector,
// colour, references and a list. The defaults matter, since a key left out of the JSON keeps them:
// Enemy's Gun starts with jumps 1 until an override makes it 3.
struct Mover : Component {
  float moveSpeed = 1;
  int jumps = 1;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Color tint;
  Ref<GameObject> JumpEffect;
  Ref<GameObject> hand;
  std::vector<float> steps;
  // The strings given to the visitor are the JSON keys the component accepts. A key outside this
  // list, such as 'speedy', is reported as an unknown field.
  template <class V>
  void fields(V& v) {
    v("moveSpeed", moveSpeed);
    v("jumps", jumps);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("JumpEffect", JumpEffect);
    v("hand", hand);
    v("steps", steps);
  }
};

// The world is a member, so it exists before SetUp runs and outlives TearDown, which removes the
// files.
class Loader : public ::testing::Test {
 protected:
  // The project text maps layer 8 to "Player". That is why the first test can name a layer in JSON
  // and read back the number 8.
  void SetUp() override {
    registerComponent<Mover>();
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("rl_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    Resources::setRoots({dir.string()});
    Project::get().loadFromText(R"({"layers": {"8": "Player"}})", "project.json");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line runs. The folder part of rel must already exist, because opening a stream
  // doesn't create folders.
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
  }
  test::TestWorld world;
  std::filesystem::path dir;
};
}  // namespace

TEST_F(Loader, BuildsTreeWithFieldsAndReferences) {
  write("prefabs/Dust.json", R"({"name": "Dust", "components": [{"type": "Mover", "moveSpeed": 9}]})");
  // "hand" names an object from the "children" list, which comes after the components. The path
  // can therefore only be resolved once the tree is built, and it is relative to the object
  // holding the component.
  GameObject* o = world.fromJson(R"({
    "name": "Player", "tag": "Player", "layer": "Player", "position": [1, 2], "scale": [-1, 1],
    "components": [{"type": "Mover", "moveSpeed": 5.5, "jumps": 2, "flag": true, "label": "hi",
                    "offset": [0.5, 1], "tint": "#ff000080", "JumpEffect": {"prefab": "prefabs/Dust"},
                    "hand": {"object": "Body/Hand"}, "steps": [1, 2.5]}],
    "children": [{"name": "Body", "children": [{"name": "Hand", "active": false}]}]
  })");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  auto* m = o->getComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->moveSpeed, 5.5f);
  EXPECT_EQ(m->jumps, 2);
  EXPECT_TRUE(m->flag);
  EXPECT_EQ(m->label, "hi");
  EXPECT_FLOAT_EQ(m->offset.y, 1);
  // The last two hex digits are the alpha: 80 hex is 128, and 128 / 255 is about 0.502, hence the
  // tolerance.
  EXPECT_NEAR(m->tint.a, 0.5f, 0.01f);
  EXPECT_EQ(m->hand.get(), o->findChild("Body/Hand"));
  ASSERT_TRUE(m->JumpEffect);
  EXPECT_EQ(m->JumpEffect->getComponent<Mover>()->moveSpeed, 9);
  // A referenced prefab is held as a template in the engine's own templates scene, so it doesn't
  // turn up among the objects of the active scene.
  EXPECT_EQ(m->JumpEffect->scene(), &world.engine().templates());
  EXPECT_EQ(m->steps.size(), 2u);
  EXPECT_EQ(o->layer(), 8);
  EXPECT_EQ(o->transform().localScale().x, -1);
  // Looking up a child by path also finds inactive objects.
  EXPECT_FALSE(o->findChild("Body/Hand")->activeSelf());
}

TEST_F(Loader, PrefabInstanceWithOverrides) {
  write("prefabs/Enemy.json", R"({"name": "Enemy", "components": [{"type": "Mover", "moveSpeed": 2}],
                                  "children": [{"name": "Gun", "components": [{"type": "Mover"}]}]})");
  // An override key is a path to a component: "Mover" is on the root, "Gun/Mover" on the child
  // Gun. Here 4 replaces the prefab's moveSpeed 2, and 3 replaces the default jumps.
  GameObject* o = world.fromJson(R"({"prefab": "prefabs/Enemy", "name": "E1", "position": [3, 0],
      "overrides": {"Mover": {"moveSpeed": 4}, "Gun/Mover": {"jumps": 3}}})");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  EXPECT_EQ(o->name(), "E1");
  EXPECT_FLOAT_EQ(o->getComponent<Mover>()->moveSpeed, 4);
  EXPECT_EQ(o->findChild("Gun")->getComponent<Mover>()->jumps, 3);
  // The template itself is untouched.
  EXPECT_FLOAT_EQ(Resources::loadTemplate("prefabs/Enemy")->getComponent<Mover>()->moveSpeed, 2);
}

// Each kind of bad data gives one error line naming the file, the object path and the field, and
// the loader keeps everything else.
TEST_F(Loader, BadDataGivesOneClearLinePerProblem) {
  // The expected text may be just the start of the message; the 'position' and 'offset' entries
  // stop at the field name.
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "bad.json: object 'A': unknown component 'Nope'"},
      {R"({"name": "A", "components": [{"type": "Mover", "speedy": 1}]})",
       "bad.json: object 'A': component 'Mover': unknown field 'speedy'"},
      {R"({"name": "A", "components": [{"type": "Mover", "moveSpeed": "fast"}]})",
       "bad.json: object 'A': component 'Mover': field 'moveSpeed': expected a number"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Mover", "jumps": 1.5}]}]})",
       "bad.json: object 'A/B': component 'Mover': field 'jumps': expected an integer"},
      {R"({"name": "A", "components": [{"type": "Mover", "hand": {"object": "Missing"}}]})",
       "bad.json: object 'A': component 'Mover': reference to a missing object 'Missing'"},
      {R"({"name": "A", "components": [{"type": "Mover", "JumpEffect": {"prefab": "prefabs/None"}}]})",
       "bad.json: object 'A': component 'Mover': missing prefab 'prefabs/None'"},
      {R"({"name": "A", "layer": "Nowhere"})", "bad.json: object 'A': unknown layer \"Nowhere\""},
      {R"({"name": "A", "colour": 1})", "bad.json: object 'A': unknown key 'colour'"},
      {R"({"name": "A", "position": [1]})", "bad.json: object 'A': 'position'"},
      {R"({"name": "A", "components": [{"type": "Mover", "offset": {"x": 1, "q": 2}}]})",
       "bad.json: object 'A': component 'Mover': field 'offset'"},
      {R"({"name": "A", "components": [{"type": "Mover", "tint": "#zzzzzz"}]})",
       "bad.json: object 'A': component 'Mover': field 'tint': expected a colour"},
  };
  for (const Case& c : cases) {
    // The checks count errors for one case, so lines from the case before must go first.
    Log::clearCaptured();
    GameObject* o = world.fromJson(c.json, "bad.json");
    ASSERT_NE(o, nullptr) << c.json;
    // The total and the match are both checked, so a second, follow-on error for the same problem
    // fails the test even when the expected line is there.
    EXPECT_EQ(world.errorCount(), 1) << c.json << "\n" << world.logText();
    EXPECT_EQ(world.logCount(c.expected), 1) << c.json << "\n" << world.logText();
    EXPECT_EQ(o->name(), "A");  // what could be built is kept
  }
}

TEST_F(Loader, MalformedAndMissingFiles) {
  LoadReport report;
  EXPECT_EQ(PrefabLoader::buildFromText("{\"name\": ", world.engine().activeScene(), "broken.json", &report), nullptr);
  EXPECT_EQ(world.logCount("broken.json: malformed JSON"), 1);
  EXPECT_EQ(PrefabLoader::buildFromFile((dir / "none.json").string(), world.engine().activeScene(), &report), nullptr);
  EXPECT_EQ(world.logCount("none.json: cannot be read: file not found"), 1);
  EXPECT_EQ(report.errors, 2);
}

TEST_F(Loader, ResourceNamesWithSpacesAndMissingOnes) {
  // SetUp creates only the prefabs folder, so this one has to exist before the write.
  std::filesystem::create_directories(dir / "levels");
  write("levels/one.json", R"({"name": "Map"})");
  Resources::addAlias("LevelMap/Final Level/Level Map 12", "levels/one.json");
  GameObject* t = Resources::loadTemplate("LevelMap/Final Level/Level Map 12");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "Map");
  EXPECT_EQ(Resources::loadTemplate("LevelMap/Final Level/Level Map 12"), t);  // built once
  // Asking for an unknown name gives null without logging an error, unlike a prefab reference
  // inside a component, which does log one.
  EXPECT_EQ(Resources::loadTemplate("LevelMap/Final Level/Level Map 99"), nullptr);
  EXPECT_EQ(world.errorCount(), 0);
}

TEST_F(Loader, APrefabContainingItselfIsRefused) {
  write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/Loop"}]})");
  GameObject* t = Resources::loadTemplate("prefabs/Loop");
  // Only the inner copy is refused. The outer object is still built, and the problem is logged
  // once rather than at each level.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(world.logCount("contains itself"), 1);
}
