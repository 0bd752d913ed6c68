#include "ui/MainMenu_Level.h"

#include <string>

#include "ads/AdsScript.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/ui/Button.h"
#include "ui/MainMenuHomeScene.h"
#include "ui/ShowObject.h"

void MainMenu_Level::operations(host::OpTable<MainMenu_Level>& t) { t("LoadScene", &MainMenu_Level::LoadScene); }

void MainMenu_Level::Start() {
  ::ui::ShowObject(imgLock, false);
  ::ui::ShowObject(imgOpen, false);
  ::ui::ShowObject(imgPass, false);
  ::ui::ShowObject(imgSoon, false);
  const int highest = GlobalValue::LevelHighest();
  if (auto* anim = getComponent<host::AnimatorComponent>()) anim->setEnabled(levelNumber == highest);

  // A level the resources name no map for is not made yet (asked without loading or warning).
  const bool hasMap = loadSceneManual || !host::Resources::aliasFile(LevelManager::LevelMapName(levelNumber)).empty();
  usable_ = levelNumber <= highest && hasMap;
  if (auto* button = getComponent<host::Button>()) button->interactable = usable_;

  if (!usable_) {
    if (TextLevel) TextLevel->gameObject()->setActive(false);
    ::ui::ShowObject(hasMap ? imgLock : imgSoon, true);
    ::ui::ShowObject(StarGroup, false);
    if (scrollsText) scrollsText->gameObject()->setActive(false);
    if (bestTimeText) bestTimeText->gameObject()->setActive(false);
    return;
  }
  if (TextLevel) {
    TextLevel->gameObject()->setActive(true);
    TextLevel->setText(std::to_string(levelNumber));
  }
  ::ui::ShowObject(StarGroup, !disableStarGroup);
  ::ui::ShowObject(imgOpen, levelNumber == highest);
  ::ui::ShowObject(imgPass, levelNumber < highest);

  const host::Ref<host::GameObject>* stars[] = {&Star1, &Star2, &Star3};
  int found = 0;
  for (int n = 1; n <= 3; ++n) {
    const bool ate = GlobalValue::IsScrollLevelAte(levelNumber, n);
    found += ate ? 1 : 0;
    ::ui::ShowObject(*stars[n - 1], ate);
  }
  if (!disableStarGroup) ::ui::ShowObject(StarGroup, found > 0);
  if (scrollsText) scrollsText->setText(std::to_string(found) + "/3");
  if (bestTimeText) bestTimeText->setText(GameSettings::FormatTime(GameSettings::BestTime(levelNumber)));
}

void MainMenu_Level::LoadScene() {
  if (!usable_ || loading_) return;  // a locked level cannot start; one press starts one load
  loading_ = true;
  SoundManager::Click();
  GlobalValue::levelPlaying = levelNumber;
  if (AdsScript::instance) AdsScript::instance->VisbileBanner(false);
  const std::string scene = loadSceneManual ? loadSceneManualName : "Playing";
  if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get())
    home->LoadScene(scene);
  else
    host::SceneManager::loadSceneAsync(scene);
}
