// The tutorial sign's lesson: the hint pictures it draws for each control scheme.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/components/Rendering.h"
#include "level/InformationSign.h"
#include "level/LevelWorld.h"

using namespace host;
using leveltest::LevelWorld;
using level::Controls;
using level::HintTopic;

namespace {

// The shipped sign prefab with its lesson set as a map would set it (its sound left out).
InformationSign* signTeaching(LevelWorld& world, const nlohmann::json& hint) {
  std::ifstream in(std::filesystem::path(LevelWorld::assetsDir()) / "prefabs/level/InformationSign.json");
  nlohmann::json prefab = nlohmann::json::parse(in);
  prefab["position"] = {0, 1};
  // The sign component is expected to come first in the prefab's list. If the order there changes,
  // these two lines would edit another component.
  prefab["components"][0].erase("sound");
  prefab["components"][0]["hint"] = hint;
  return world.fromJson(prefab.dump())->getComponent<InformationSign>();
}

// The child must exist under Hint and carry a SpriteRenderer, as neither is checked here.
std::string picture(InformationSign* s, const char* child) {
  return s->gameObject()->findChild(std::string("Hint/") + child)->getComponent<SpriteRenderer>()->sprite;
}

TEST(SignHint, EveryTopicHasItsPicturesInTheAssets) {
  // Walks the topics by number up to kHintTopics, so a topic added to the enum without a picture
  // for each scheme fails here.
  for (int i = 0; i < level::kHintTopics; ++i)
    for (Controls c : {Controls::Touch, Controls::Keyboard, Controls::Gamepad}) {
      const std::filesystem::path file = std::filesystem::path(LevelWorld::assetsDir()) /
                                         level::hintPicture(static_cast<HintTopic>(i), c);
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

TEST(SignHint, TheSignDrawsItsTopicForEachScheme) {
  struct Case {
    // Kept as JSON because a lesson may be given by name or by number.
    nlohmann::json hint;
    const char *touch, *keyboard, *gamepad;
  };
  // The jump uses the plain stems without a topic in them, and the magnet shares one picture
  // between the schemes. Number 3 is the drop, counting from zero: jump, run, air_jump, drop.
  const Case cases[] = {
      {"jump", "hint_touch", "hint_keyboard", "hint_gamepad"},
      {"dash", "hint_dash_touch", "hint_dash_keyboard", "hint_dash_gamepad"},
      {"air_jump", "hint_air_jump_touch", "hint_air_jump_keyboard", "hint_air_jump_gamepad"},
      {"sword", "hint_sword_touch", "hint_sword_keyboard", "hint_sword_gamepad"},
      {"magnet", "hint_magnet", "hint_magnet", "hint_magnet"},
      {3, "hint_drop_touch", "hint_drop_keyboard", "hint_drop_gamepad"},  // by number, as a prefab may
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint.dump());
    LevelWorld world;
    InformationSign* s = signTeaching(world, c.hint);
    // The pictures are read after one step, which gives the sign its chance to put them in.
    world.step();
    const auto file = [](const char* stem) { return std::string("art/items/") + stem + ".svg"; };
    EXPECT_EQ(picture(s, "Touch"), file(c.touch));
    EXPECT_EQ(picture(s, "Keyboard"), file(c.keyboard));
    EXPECT_EQ(picture(s, "Gamepad"), file(c.gamepad));
  }
}

TEST(SignHint, UnknownTopicWarnsWithTheKnownOnesAndTeachesTheJump) {
  LevelWorld world;
  InformationSign* s = signTeaching(world, "dahs");
  world.step();
  // A misspelt name falls back to the jump, so the sign still shows something useful.
  EXPECT_EQ(s->hint, HintTopic::Jump);
  // The text stops after dash, so topics added to the end of the list do not break this check.
  EXPECT_EQ(world.logCount("unknown topic 'dahs' (known: jump, run, air_jump, drop, wall_jump, dash"), 1)
      << world.logText();
  EXPECT_EQ(picture(s, "Keyboard"), "art/items/hint_keyboard.svg");
  EXPECT_EQ(picture(s, "Gamepad"), "art/items/hint_gamepad.svg");
}

}  // namespace
