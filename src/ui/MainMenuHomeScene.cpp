#include "ui/MainMenuHomeScene.h"

#include <string>

#include "ads/AdsScript.h"
#include "flow/GameMode.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/device/Device.h"
#include "host/prefs/PrefStore.h"
#include "ui/LoadProgress.h"
#include "ui/MainMenuHelper.h"
#include "ui/ShowObject.h"
#include "ui/SoundSwitches.h"
#include "ui/shop/NotEnoughCoins.h"

namespace {
constexpr int kLastLevelBeforeEnd = 29;  // past it the end-of-game panel greets the player
constexpr const char* kFinishGameShown = "isFinishGameShown";

void showBanner(bool visible) {
  if (AdsScript::instance) AdsScript::instance->VisbileBanner(visible);
}

bool shown(const host::Ref<host::GameObject>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

void MainMenuHomeScene::operations(host::OpTable<MainMenuHomeScene>& t) {
  t("OpenWorldChoose", &MainMenuHomeScene::OpenWorldChoose);
  t("OpenStartMenu", &MainMenuHomeScene::OpenStartMenu);
  t("OpenShop", &MainMenuHomeScene::OpenShop);
  t("OpenSettings", &MainMenuHomeScene::OpenSettings);
  t("AskReset", &MainMenuHomeScene::AskReset);
  t("TurnExitPanel", &MainMenuHomeScene::TurnExitPanel);
  t("ExitGame", &MainMenuHomeScene::ExitGame);
  t("Exit", &MainMenuHomeScene::Exit);
  t("FinishGame", &MainMenuHomeScene::FinishGame);
  t("OpenStoreLink", &MainMenuHomeScene::OpenStoreLink);
  t("OpenLink", &MainMenuHomeScene::OpenLink);
  t("TurnSound", &MainMenuHomeScene::TurnSound);
  t("TurnMusic", &MainMenuHomeScene::TurnMusic);
  t("LoadScene", &MainMenuHomeScene::LoadScene);
}

void MainMenuHomeScene::Awake() {
  Instance = this;
  host::Time::setTimeScale(1);
  host::Time::setGameSpeed(1);  // the assist's game speed is for levels, not menus
  loadingName_.reserve(32);
  soundManager_ = host::Engine::instance().findObjectOfType<SoundManager>();
}

void MainMenuHomeScene::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void MainMenuHomeScene::Start() {
  // Once the last world is reached the end-of-game panel greets the player, until closed.
  const bool endReached = GlobalValue::LevelHighest() > kLastLevelBeforeEnd;
  ::ui::ShowObject(finishGame, endReached && host::Prefs::store().getInt(kFinishGameShown, 0) == 0);
  startCoroutine(StartSequence());
}

host::Coroutine MainMenuHomeScene::StartSequence() {
  showBanner(true);
  GlobalValue::SetDefaultValues();
  for (auto* panel : {&StartMenu, &WorldsChoose, &LoadingScreen, &Shop, &AskResetPanel, &Settings, &exitPanel})
    ::ui::ShowObject(*panel, false);
  SoundManager* sound = SoundManager::Instance.get();
  if (sound) SoundManager::PlayMusic(sound->musicsMenu, true);
  if (GlobalValue::isFirstOpenMainMenu) {
    GlobalValue::isFirstOpenMainMenu = false;
    if (sound) {
      sound->PauseMusic(true);
      SoundManager::PlaySfx(sound->beginSoundInMainMenu);
      co_await host::WaitForSeconds{sound->beginSoundInMainMenu.length()};
      if (SoundManager* still = SoundManager::Instance.get()) still->PauseMusic(false);
      SoundManager::ResetMusic();
    }
  }
  SoundManager::PlayGameMusic();

  ::ui::ShowObject(StartMenu, true);
  soundManager_ = host::Engine::instance().findObjectOfType<SoundManager>();
  if (attemptTxt) attemptTxt->setText("ATTEMPTS: " + std::to_string(GlobalValue::Attempt()));
  setIcons();
  if (!GlobalValue::isSound) SoundManager::SoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::MusicVolume(0);
}

::ui::SwitchIcons MainMenuHomeScene::icons() const {
  return {soundImage.get(), musicImage.get(), soundImageOn, soundImageOff, musicImageOn, musicImageOff};
}

void MainMenuHomeScene::setIcons() { icons().show(); }

// ---------------------------------------------------------------- screens

void MainMenuHomeScene::OpenWorldChoose() {
  ::ui::ShowObject(StartMenu, false);
  ::ui::ShowObject(WorldsChoose, true);
  SoundManager::Click();
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlayMusic(s->musicWorldChoose, true);
}

void MainMenuHomeScene::OpenStartMenu() {
  ::ui::ShowObject(StartMenu, true);
  ::ui::ShowObject(WorldsChoose, false);
  SoundManager::Click();
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlayMusic(s->musicsMenu, true);
}

void MainMenuHomeScene::OpenShop(bool open) {
  ::ui::ShowObject(Shop, open);
  ::ui::ShowObject(StartMenu, !open);
}

void MainMenuHomeScene::OpenSettings(bool open) {
  ::ui::ShowObject(Settings, open);
  ::ui::ShowObject(StartMenu, !open);
}

void MainMenuHomeScene::AskReset(bool open) {
  SoundManager::Click();
  ::ui::ShowObject(AskResetPanel, open);
}

void MainMenuHomeScene::TurnExitPanel(bool open) {
  SoundManager::Click();
  ::ui::ShowObject(exitPanel, open);
}

void MainMenuHomeScene::ExitGame() { host::Device::instance().requestQuit(); }
void MainMenuHomeScene::Exit() { host::Device::instance().requestQuit(); }

void MainMenuHomeScene::FinishGame(bool open) {
  ::ui::ShowObject(finishGame, open);
  if (!open) host::Prefs::store().setInt(kFinishGameShown, 1);
}

void MainMenuHomeScene::OpenStoreLink() {
  SoundManager::Click();
  if (GameMode* mode = GameMode::Instance.get()) mode->OpenStoreLink();
  ::ui::ShowObject(finishGame, false);
}

void MainMenuHomeScene::OpenLink() { SoundManager::Click(); }

void MainMenuHomeScene::TurnSound() { ::ui::TurnSound(icons()); }
void MainMenuHomeScene::TurnMusic() { ::ui::TurnMusic(icons()); }

// ---------------------------------------------------------------- loading

void MainMenuHomeScene::LoadScene(std::string_view name) {
  if (loading_ && !loading_->failed) return;  // one load at a time
  ::ui::ShowObject(WorldsChoose, false);
  ::ui::ShowObject(LoadingScreen, true);
  loadingName_.assign(name);
  loading_ = host::SceneManager::loadSceneAsync(name);
  showLoadProgress();
}

void MainMenuHomeScene::showLoadProgress() {
  if (!loading_) return;
  ::ui::ShowLoadProgress(loading_->progress, slider.get(), progressText.get(), progressBuffer_);
  if (loading_->failed) {
    host::Log::error("the scene \"" + loadingName_ + "\" could not be loaded");
    loading_.reset();
    ::ui::ShowObject(LoadingScreen, false);
    ::ui::ShowObject(StartMenu, true);
  }
}

void MainMenuHomeScene::Update() {
  if (loading_ && !loading_->isDone) showLoadProgress();
}

std::string_view MainMenuHomeScene::openScreen() const {
  // Questions and overlays first: they sit above the screen they were opened from.
  if (NotEnoughCoins::Instance && NotEnoughCoins::Instance->IsShown()) return "NotEnoughCoins";
  if (shown(exitPanel)) return "exitPanel";
  if (shown(AskResetPanel)) return "AskResetPanel";
  if (MainMenuHelper::Instance && shown(MainMenuHelper::Instance->Helper)) return "Helper";
  if (shown(finishGame)) return "finishGame";
  if (shown(LoadingScreen)) return "LoadingScreen";
  if (shown(Settings)) return "Settings";
  if (shown(Shop)) return "Shop";
  if (shown(WorldsChoose)) return "WorldsChoose";
  if (shown(StartMenu)) return "StartMenu";
  return "";
}
