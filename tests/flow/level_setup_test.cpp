// Level set-up: the level builder (by level number, test map, command line, a scene with its own
// map, a missing map), the character holder across scene loads, the tuning object and the
// performance read-out.
#include <gtest/gtest.h>

#include <string>

#include "flow/CharacterHolder.h"
#include "flow/DefaultValue.h"
#include "flow/FlowWorld.h"
#include "flow/GameMode.h"
#include "flow/LevelManager.h"
#include "flow/LevelMapType.h"
#include "flow/Register.h"
#include "flow/GameManager.h"
#include "ads/Register.h"
#include "combat/Register.h"
#include "enemies/Register.h"
#include "level/Register.h"
#include "player/Register.h"
#include "host/components/EngineComponents.h"
#include "host/ui/UiComponents.h"
#include "ui/MenuManager.h"
#include "ui/Register.h"
#include "flow/SoundManager.h"
#include "host/core/Project.h"
#include "host/components/LevelMap.h"
#include "host/core/Launch.h"
#include "host/core/TypeInfo.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"

namespace {

class LevelSetupTest : public ::testing::Test {
 protected:
  LevelSetupTest() {
    // The prefab loader finds components by the type names in the JSON, so they must be registered
    // before a map is built from text.
    registerFlowComponents();
    host::registerComponent<host::LevelMapSettings>();
  }

  // A level-map template named `name`: a root carrying the map settings and one marker child.
  host::GameObject* putMap(const std::string& name, const std::string& marker) {
    // The marker child gives each map a name of its own, which lets a test tell which of several
    // templates was built.
    const std::string json = R"({"name": "Map", "components": [{"type": "LevelMapType"}],
                                 "children": [{"name": ")" + marker + R"("}]})";
    host::GameObject* t = host::PrefabLoader::buildFromText(json, world.engine().templates(), name + ".json");
    // Stored under its resource name, so loading that name finds this template without a file on
    // disk.
    host::Resources::putTemplate(name, t);
    return t;
  }
  // The manager builds its map while it is being added, with no frame in between. Level, launch
  // options, templates and any map of the scene's own must therefore be in place before this call.
  LevelManager* addLevelManager() { return world.create("LevelManager")->addComponent<LevelManager>(); }
  // Counts maps in the running scenes. The templates made by putMap are not included, so two
  // templates with one built map give 1.
  int mapCount() {
    std::vector<LevelMapType*> maps;
    world.engine().findObjectsOfType(maps);
    return static_cast<int>(maps.size());
  }

  test::FlowWorld world;
};

TEST_F(LevelSetupTest, LevelMapNameIsThePathFollowedByTheLevelNumber) {
  EXPECT_EQ(LevelManager::LevelMapName(12), "LevelMap/Final Level/Level Map 12");
  EXPECT_EQ(LevelManager::LevelMapName(1), "LevelMap/Final Level/Level Map 1");
}

TEST_F(LevelSetupTest, BuildsTheMapOfTheLevelBeingPlayed) {
  // The neighbouring level is present too, so a number that is off by one would build the wrong
  // marker instead of failing to load.
  putMap("LevelMap/Final Level/Level Map 11", "eleven");
  putMap("LevelMap/Final Level/Level Map 12", "twelve");
  world.create("Tuning")->addComponent<DefaultValue>();
  GlobalValue::levelPlaying = 12;
  LevelManager* manager = addLevelManager();
  ASSERT_NE(manager->builtMap(), nullptr);
  EXPECT_NE(manager->builtMap()->findChild("twelve"), nullptr);
  EXPECT_EQ(manager->builtMap()->transform().position(), host::Vec3{});
  // The built copy, not the template, becomes the shared instance.
  EXPECT_EQ(LevelMapType::Instance.get(), manager->builtMap()->getComponent<LevelMapType>());
  EXPECT_EQ(LevelManager::Instance.get(), manager);
  EXPECT_EQ(mapCount(), 1);
}

TEST_F(LevelSetupTest, MissingLevelMapLeavesTheSceneWithoutMapAndSaysWhichResource) {
  world.create("Tuning")->addComponent<DefaultValue>();
  // No template is stored for this level, so loading fails and the manager carries on with a null
  // map.
  GlobalValue::levelPlaying = 99;
  LevelManager* manager = addLevelManager();
  EXPECT_EQ(manager->builtMap(), nullptr);
  EXPECT_EQ(mapCount(), 0);
  EXPECT_EQ(world.logCount("LevelMap/Final Level/Level Map 99"), 2);  // the registry's and ours
  EXPECT_GE(world.errorCount(), 1);
}

TEST_F(LevelSetupTest, SceneThatHoldsItsOwnMapKeepsIt) {
  putMap("LevelMap/Final Level/Level Map 3", "three");
  world.create("Tuning")->addComponent<DefaultValue>();
  GlobalValue::levelPlaying = 3;
  // Must come before the manager, which looks for an existing map once, as it is added.
  world.create("Own map")->addComponent<LevelMapType>();
  LevelManager* manager = addLevelManager();
  EXPECT_EQ(world.logCount("Notice: There are a Level on this scene!"), 1);
  // builtMap() holds only a map the manager made itself, so it stays null although the scene has
  // one.
  EXPECT_EQ(manager->builtMap(), nullptr);
  EXPECT_EQ(mapCount(), 1);
  EXPECT_EQ(world.engine().find("three"), nullptr);
}

TEST_F(LevelSetupTest, WithoutTuningObjectTheTestMapIsUsed) {
  putMap("test map", "test marker");
  // The test map has to be known when the component wakes, so it is given in the JSON; setting the
  // field after addComponent would be too late. The level number is still -1 here.
  host::GameObject* owner = world.fromJson(
      R"({"name": "LevelManager", "components": [{"type": "LevelManager", "testLevelMap": {"prefab": "test map"}}]})");
  ASSERT_NE(owner, nullptr);
  LevelManager* manager = owner->getComponent<LevelManager>();
  ASSERT_NE(manager->builtMap(), nullptr);
  EXPECT_NE(manager->builtMap()->findChild("test marker"), nullptr);
}

TEST_F(LevelSetupTest, WithNothingChosenNoMapIsBuilt) {
  LevelManager* manager = addLevelManager();
  EXPECT_EQ(manager->builtMap(), nullptr);
  // Choosing no map at all is a valid state and not an error, unlike a chosen map that cannot be
  // found.
  EXPECT_EQ(world.errorCount(), 0);
}

TEST_F(LevelSetupTest, CommandLineLevelIsPlayedWithoutTuningObject) {
  putMap("LevelMap/Final Level/Level Map 2", "two");
  host::Launch::get().level = 2;
  LevelManager* manager = addLevelManager();
  // The command line level is copied into the shared value, so the rest of the flow sees the same
  // number.
  EXPECT_EQ(GlobalValue::levelPlaying, 2);
  ASSERT_NE(manager->builtMap(), nullptr);
  EXPECT_NE(manager->builtMap()->findChild("two"), nullptr);
}

TEST_F(LevelSetupTest, CommandLineLevelDoesNotOverrideALevelChosenInTheRun) {
  host::Launch::get().level = 2;
  // The launch option only fills in when no level has been chosen. The value is 3 and no longer
  // -1, so the 2 is ignored; otherwise every later scene would fall back to the command line
  // level.
  GlobalValue::levelPlaying = 3;  // the player went on to the next level
  applyFlowLaunchOptions();
  EXPECT_EQ(GlobalValue::levelPlaying, 3);
}

TEST_F(LevelSetupTest, TestMapFileFromTheCommandLineWins) {
  putMap("levels/test/mine.tmj", "mine");
  putMap("LevelMap/Final Level/Level Map 1", "one");
  host::Launch::get().mapFile = "levels/test/mine.tmj";
  // A level is given as well, to show that the map file is preferred over it.
  host::Launch::get().level = 1;
  LevelManager* manager = addLevelManager();
  ASSERT_NE(manager->builtMap(), nullptr);
  EXPECT_NE(manager->builtMap()->findChild("mine"), nullptr);

  host::Launch::get().mapFile = "levels/test/none.tmj";
  // The first map has to be gone before a second manager is added, or it would count as the
  // scene's own map and the missing file would never be tried. The frame lets the removal take
  // effect.
  world.engine().destroy(manager->builtMap());
  world.step(1);
  LevelManager* again = addLevelManager();
  // There is no fallback: the map of level 1 could still be loaded, yet nothing is built when the
  // named file is missing.
  EXPECT_EQ(again->builtMap(), nullptr);
  EXPECT_EQ(world.logCount("the test map 'levels/test/none.tmj' could not be loaded"), 1);
}

// A map drawn in the level editor: its settings are map properties on the root.
host::GameObject* putEditorMap(test::FlowWorld& world, const std::string& name, const std::string& names,
                               const std::string& values) {
  // The names and values are passed in as JSON arrays and belong together by position, so both
  // need the same length and order.
  const std::string json = R"({"name": "Map", "components": [{"type": "LevelMapSettings", "mapFile": "m.tmj",
      "propertyNames": )" + names + R"(, "propertyValues": )" + values + "}]}";
  host::GameObject* t = host::PrefabLoader::buildFromText(json, world.engine().templates(), name + ".json");
  host::Resources::putTemplate(name, t);
  return t;
}

TEST_F(LevelSetupTest, EditorMapGetsItsLevelSettingsFromMapProperties) {
  putEditorMap(world, "LevelMap/Final Level/Level Map 5",
               R"(["levelType", "controllerType", "playerNoLimitLife", "forceLoadScene", "sceneName", "enemyActiveDistance"])",
               R"(["BossFight", "1", "true", "1", "story1", "25.5"])");
  GlobalValue::levelPlaying = 5;
  addLevelManager();
  LevelMapType* type = LevelMapType::Instance.get();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->levelType, LevelMapType::LEVELTYPE::BossFight);
  EXPECT_EQ(type->controllerType, LevelMapType::CONTROLLER::RUNNER);
  EXPECT_TRUE(type->playerNoLimitLife);
  EXPECT_TRUE(type->forceLoadScene);
  EXPECT_EQ(type->sceneName, "story1");
  EXPECT_EQ(type->enemyActiveDistance, 25.5f);
}

TEST_F(LevelSetupTest, BadMapPropertyIsReportedAndKeepsTheDefault) {
  putEditorMap(world, "LevelMap/Final Level/Level Map 6", R"(["controllerType", "playerNoLimitLife", "enemyActiveDistance"])",
               R"(["SIDEWAYS", "maybe", "-3"])");
  GlobalValue::levelPlaying = 6;
  addLevelManager();
  ASSERT_TRUE(LevelMapType::Instance);
  EXPECT_EQ(LevelMapType::Instance->controllerType, LevelMapType::CONTROLLER::PLATFORM);
  EXPECT_FALSE(LevelMapType::Instance->playerNoLimitLife);
  EXPECT_EQ(world.logCount("map property controllerType = 'SIDEWAYS' is not understood"), 1);
  EXPECT_EQ(world.logCount("map property playerNoLimitLife = 'maybe' is not understood"), 1);
  EXPECT_EQ(LevelMapType::Instance->enemyActiveDistance, 40.0f);
  EXPECT_EQ(world.logCount("map property enemyActiveDistance = '-3' is not understood"), 1);
}

TEST_F(LevelSetupTest, EditorMapPlacedInTheSceneCountsAsTheScenesOwnMap) {
  putMap("LevelMap/Final Level/Level Map 1", "one");
  GlobalValue::levelPlaying = 1;
  world.fromJson(R"({"name": "Placed map", "components": [{"type": "LevelMapSettings"}]})");
  LevelManager* manager = addLevelManager();
  EXPECT_EQ(manager->builtMap(), nullptr);
  EXPECT_EQ(world.logCount("Notice: There are a Level on this scene!"), 1);
  ASSERT_TRUE(LevelMapType::Instance);
  // The placed map carried only editor settings, yet it received its level settings in place,
  // without a new map being built.
  EXPECT_EQ(LevelMapType::Instance->gameObject()->name(), "Placed map");
}

// ---------------------------------------------------------------- the character holder

class CharacterHolderTest : public LevelSetupTest {
 protected:
  // A scene "MainMenu" that holds a character holder with two character templates.
  void installMainMenu() {
    // Static so that the scene builder, a lambda without captures, can use them. They are assigned
    // anew on each call, because the templates belong to the world of the current test.
    static host::GameObject* knight;
    static host::GameObject* ninja;
    knight = host::PrefabLoader::buildFromText(R"({"name": "Knight"})", world.engine().templates(), "k.json");
    ninja = host::PrefabLoader::buildFromText(R"({"name": "Ninja"})", world.engine().templates(), "n.json");
    // The scene name is ignored: any scene that is switched to gets a fresh holder, and returning
    // true reports that the scene was built.
    world.engine().setSceneBuilder([](host::Scene& into, const std::string&) {
      auto* o = host::PrefabLoader::buildFromText(R"({"name": "Holder"})", into, "holder.json");
      auto* holder = o->addComponent<CharacterHolder>();
      // The list is filled after the holder has been added, so whatever the holder does on waking
      // sees an empty list.
      holder->Characters = {knight, ninja};
      return true;
    });
    knightTemplate = knight;
    ninjaTemplate = ninja;
  }
  int holderCount() {
    std::vector<CharacterHolder*> holders;
    world.engine().findObjectsOfType(holders);
    return static_cast<int>(holders.size());
  }
  host::GameObject* knightTemplate = nullptr;
  host::GameObject* ninjaTemplate = nullptr;
};

TEST_F(CharacterHolderTest, LoadingTheMainMenuTwiceKeepsOneHolder) {
  installMainMenu();
  ASSERT_TRUE(world.engine().switchSceneNow("MainMenu", 0));
  world.step(1);
  CharacterHolder* first = CharacterHolder::Instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(world.engine().switchSceneNow("MainMenu", 0));
  // The frame lets the surplus holder of the newly loaded scene disappear before the holders are
  // counted.
  world.step(1);
  ASSERT_TRUE(world.engine().switchSceneNow("MainMenu", 0));
  world.step(1);
  EXPECT_EQ(holderCount(), 1);
  // The same object must survive, not merely one of them, since it carries the choice from scene
  // to scene.
  EXPECT_EQ(CharacterHolder::Instance.get(), first);
}

TEST_F(CharacterHolderTest, PicksTheCharacterWhoseIdentityWasStored) {
  installMainMenu();
  // Identities are list positions counted from 1, so with knight and ninja in the list, 2 means
  // the ninja.
  world.prefs().setInt(GlobalValue::ChoosenCharacterInstanceID, 2);
  ASSERT_TRUE(world.engine().switchSceneNow("MainMenu", 0));
  CharacterHolder* holder = CharacterHolder::Instance.get();
  ASSERT_NE(holder, nullptr);
  // The holder read the store when it was made, before its list was filled by the scene; pick again.
  holder->GetPickedCharacter();
  EXPECT_EQ(holder->CharacterPicked.get(), ninjaTemplate);
  EXPECT_EQ(holder->CharacterIdentity(knightTemplate), 1);

  // All three lie outside 1 to 2. The ninja is still picked when the loop begins, so the first
  // pass also shows that an unknown identity clears an earlier choice.
  for (int stored : {0, 3, -1}) {
    world.prefs().setInt(GlobalValue::ChoosenCharacterInstanceID, stored);
    holder->GetPickedCharacter();
    EXPECT_FALSE(holder->CharacterPicked) << "identity " << stored;
  }
}

// ---------------------------------------------------------------- tuning object and game mode

TEST_F(LevelSetupTest, LaterTuningObjectRemovesItselfAndTheFirstSurvivesSceneLoads) {
  DefaultValue* first = world.create("Tuning")->addComponent<DefaultValue>();
  world.step(1);
  world.create("Tuning again")->addComponent<DefaultValue>();
  world.step(1);
  EXPECT_EQ(DefaultValue::Instance.get(), first);
  std::vector<DefaultValue*> all;
  world.engine().findObjectsOfType(all);
  EXPECT_EQ(all.size(), 1u);
  // Being in the persistent scene is what keeps the first object alive when the current scene is
  // replaced.
  EXPECT_EQ(first->gameObject()->scene(), &world.engine().persistentScene());
}

TEST_F(LevelSetupTest, ReadoutSettlesAtTwentyMillisecondsForFiftyFramesPerSecond) {
  GameMode* mode = world.create("GameMode")->addComponent<GameMode>();
  // The read-out is smoothed, so it needs many frames to settle: 300 frames of 20 ms are 6 s. Then
  // 0.02 s is shown as 20.0 ms, and 1 / 0.02 as 50 fps.
  world.step(300, 1.0f / 50.0f);
  EXPECT_NEAR(mode->deltaTime, 0.02f, 1e-5f);
  EXPECT_EQ(mode->infoText(), "20.0 ms (50 fps)");
  EXPECT_EQ(mode->resolutionText(), "1280x720");
  // The target rate is a setting and does not follow the measured 50.
  EXPECT_EQ(host::Time::targetFrameRate(), 60);
}

TEST_F(LevelSetupTest, ReadoutIsEmptyWhenSwitchedOff) {
  GameMode* mode = world.create("GameMode")->addComponent<GameMode>();
  mode->showInfor = false;
  world.step(10);
  EXPECT_EQ(mode->infoText(), "");
}

TEST_F(LevelSetupTest, StoreLinkPaysItsRewardOnce) {
  GameMode* mode = world.create("GameMode")->addComponent<GameMode>();
  std::vector<std::string> opened;
  // The opener records the address instead of leaving the program, and returns true to report
  // success. It holds a reference to the local list, so it must not be called after this test
  // ends.
  host::Device::instance().setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  mode->androidLink = "https://example.org/rate";
  GlobalValue::SavedCoins(10);
  mode->OpenStoreLink();
  mode->OpenStoreLink();
  EXPECT_EQ(opened.size(), 2u);
  // The link opens both times, but the reward of 200 is added only once: 10 + 200 = 210. The
  // stored rate flag marks it as paid.
  EXPECT_EQ(GlobalValue::SavedCoins(), 210);
  EXPECT_TRUE(GlobalValue::isOpenRateButton());
}

// ---------------------------------------------------------------- the prefabs of the flow objects

TEST_F(LevelSetupTest, FlowPrefabsLoadCleanly) {
  ASSERT_TRUE(host::Project::get().load(host::Resources::findFile("project.json")));
  // The level flow carries the level menus and the ads facade; the settings' character holder
  // lists the playable characters' templates.
  host::registerEngineComponents();
  host::registerUiComponents();
  registerGameUiComponents();
  registerAdsComponents();
  registerPlayerComponents();
  registerCombatComponents();
  registerLevelObjectComponents();
  registerEnemiesComponents();  // the pooled effects
  host::GameObject* flow = world.engine().instantiate(*host::Resources::loadTemplate("prefabs/flow/LevelFlow"));
  host::GameObject* settings = world.engine().instantiate(*host::Resources::loadTemplate("prefabs/flow/Settings"));
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(world.errorCount(), 0) << world.logText();
  ASSERT_TRUE(GameManager::Instance && SoundManager::Instance && MenuManager::Instance && LevelManager::Instance);
  EXPECT_EQ(GameManager::Instance->backgroundMusics.size(), 3u);
  EXPECT_EQ(GameManager::Instance->groundLayer,
            static_cast<uint32_t>(host::LayerMask::GetMask({"Ground", "Platform"})));
  EXPECT_TRUE(DefaultValue::Instance && GameMode::Instance && CharacterHolder::Instance);
  world.step(1);
  EXPECT_EQ(settings->scene(), &world.engine().persistentScene());
}

}  // namespace
