#include "ui/MainMenu_Level.h"

#include <string>

#include "ads/AdsScript.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/SoundManager.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/ui/UiText.h"

void MainMenu_Level::operations(host::OpTable<MainMenu_Level>& t) { t("LoadScene", &MainMenu_Level::LoadScene); }

void MainMenu_Level::Start() {
  host::Time::setTimeScale(1);
  if (levelNumber <= 0) {
    // The highest level unlocked that has a map (finishing the last map unlocks one past it).
    levelNumber = GlobalValue::LevelHighest();
    while (levelNumber > 1 && !host::Resources::loadTemplate(LevelManager::LevelMapName(levelNumber))) --levelNumber;
  }
  if (TextLevel) TextLevel->setText("LEVEL " + std::to_string(levelNumber));
}

void MainMenu_Level::LoadScene() {
  if (loading_) return;  // one press starts one load
  loading_ = true;
  SoundManager::Click();
  GlobalValue::levelPlaying = levelNumber;
  if (AdsScript::instance) AdsScript::instance->VisbileBanner(false);
  host::SceneManager::loadSceneAsync(loadSceneManual ? loadSceneManualName : "Playing");
}
