// A real level run end to end: the level flow objects of the level scene build level 1 from the
// resources, start it, offer a paid continue after a death, respawn and finish.
#include <gtest/gtest.h>

#include "app/Program.h"

#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/LevelMapType.h"
#include "ui/MenuManager.h"
#include "ui/Menu_AskSaveMe.h"
#include "flow/Register.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Project.h"
#include "host/core/TypeInfo.h"
#include "host/data/Resources.h"
#include "player/Player.h"
#include "player/Register.h"
#include "enemies/Register.h"

namespace {

void registerEverything() { app::registerGameComponents(); }

TEST(FlowScenarioTest, LevelOneIsBuiltPlayedContinuedAndFinished) {
  test::FlowWorld world;
  world.addModule<host::PhysicsModule>();
  ASSERT_TRUE(host::Project::get().load(host::Resources::findFile("project.json")));
  host::Resources::loadAliases();
  host::LevelMapBuilder::install();
  registerEverything();
  GlobalValue::levelPlaying = 1;
  GlobalValue::SavedCoins(150);
  GlobalValue::SaveLives(0);  // the continue offer asks for coins

  host::GameObject* flowTemplate = host::Resources::loadTemplate("prefabs/flow/LevelFlow");
  ASSERT_NE(flowTemplate, nullptr);
  world.engine().instantiate(*flowTemplate);
  ASSERT_TRUE(LevelManager::Instance && GameManager::Instance && MenuManager::Instance);
  ASSERT_NE(LevelManager::Instance->builtMap(), nullptr) << world.logText();
  EXPECT_TRUE(LevelMapType::Instance);
  GameManager* gm = GameManager::Instance.get();

  world.stepSeconds(2.1f);
  ASSERT_EQ(gm->State, GameState::Playing);
  ASSERT_TRUE(gm->Player) << "the map's player was not found";
  const host::Vec2 start = gm->currentCheckpoint;

  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Waiting);
  world.stepSeconds(1.1f);
  ASSERT_EQ(MenuManager::Instance->openPanel(), MenuManager::Panel::SaveMe);
  ASSERT_TRUE(MenuManager::Instance->SaveMe);
  MenuManager::Instance->SaveMe->getComponent<Menu_AskSaveMe>()->SaveByCoin();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  world.stepSeconds(1.6f);
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_EQ(gm->currentCheckpoint, start);

  gm->GameFinish(0);
  world.stepSeconds(2.4f);
  EXPECT_EQ(MenuManager::Instance->openPanel(), MenuManager::Panel::GameFinish);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_EQ(world.analytics().count(host::Analytics::kLevelStart), 1);
  EXPECT_EQ(world.analytics().count(host::Analytics::kLevelEnd), 1);
  // Other subsystems may still miss data in this bare scene; the flow itself reports nothing.
  EXPECT_EQ(world.logCount("LevelManager"), 0) << world.logText();
  EXPECT_EQ(world.logCount("exception"), 0) << world.logText();
}

}  // namespace
