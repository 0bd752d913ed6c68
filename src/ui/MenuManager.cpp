#include "ui/MenuManager.h"

#include "ui/ShowObject.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdsScript.h"
#include "flow/GameSettings.h"
#include "flow/FlowAnalytics.h"
#include "flow/GameManager.h"
#include "flow/GameMode.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/LevelMapType.h"
#include "flow/PlayerLink.h"
#include "flow/SoundManager.h"
#include "host/analytics/Analytics.h"
#include "host/components/Animation.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/device/Device.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Slider.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "player/Player.h"
#include "ui/BlackScreenUI.h"
#include "ui/LoadProgress.h"
#include "ui/Menu_Options.h"
#include "ui/SoundSwitches.h"

namespace {

constexpr float kStartSeconds = 2;          // scene start to level start
constexpr float kStartScreenLeaves = 0.5f;  // the start screen's closing animation
constexpr float kSaveMeDelay = 1;           // death to continue offer
constexpr float kPanelDelay = 2;            // final death or finish to their panel
constexpr float kFinishExtraDelay = 0.2f;
constexpr float kStoryFadeSeconds = 2;      // the black cover before a story scene
constexpr const char* kMainMenuScene = "MainMenu";


void banner(bool visible) {
  if (AdsScript::instance) AdsScript::instance->VisbileBanner(visible);
}

GameManager* game() { return GameManager::Instance.get(); }

void muteMusic(bool mute) {
  if (SoundManager::Instance) SoundManager::Instance->PauseMusic(mute);
}

// The interstitial shown before the game-over and finish panels, logged when one can show.
void interstitialBeforePanel() {
  AdsScript* ads = AdsScript::instance.get();
  if (!ads) return;
  if (ads->CanShowInterstitial()) flow::LogStandardEvent("gameover_inter");
  ads->ShowInterstitial();
}

}  // namespace

void MenuManager::operations(host::OpTable<MenuManager>& t) {
  t("Pause", &MenuManager::Pause);
  t("TurnSound", &MenuManager::TurnSound);
  t("TurnMusic", &MenuManager::TurnMusic);
  t("NextLevel", &MenuManager::NextLevel);
  t("RestartGame", &MenuManager::RestartGame);
  t("HomeScene", &MenuManager::HomeScene);
  t("OpenStoreLink", &MenuManager::OpenStoreLink);
  t("OpenSaveMe", &MenuManager::OpenSaveMe);
  t("Gamefinish", &MenuManager::Gamefinish);
  t("GameOver", &MenuManager::GameOver);
  t("ForceFinishLevel", &MenuManager::ForceFinishLevel);
  t("TurnController", &MenuManager::TurnController);
  t("TurnGUI", &MenuManager::TurnGUI);
}

std::string_view MenuManager::PanelName(Panel panel) {
  switch (panel) {
    case Panel::None: return "";
    case Panel::Startmenu: return "Startmenu";
    case Panel::GamePause: return "GamePause";
    case Panel::SaveMe: return "SaveMe";
    case Panel::GameOver: return "Gameover";
    case Panel::GameFinish: return "GameFinish";
    case Panel::Loading: return "Loading";
  }
  return "";
}

// ---------------------------------------------------------------- scene start

void MenuManager::Awake() {
  Instance = this;
  ILevelMenus::Instance = this;
  // A scene left while paused or while the continue offer asked must not start frozen.
  host::Time::setTimeScale(1);
  host::Time::setGameSpeed(GameSettings::GameSpeed());  // assist mode's slower game
  loadingName_.reserve(32);
}

void MenuManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
  if (ILevelMenus::Instance.component() == this) ILevelMenus::Instance.reset();
}

void MenuManager::Start() {
  banner(false);
  ui::ShowObject(Startmenu, true);
  ui::ShowObject(GUI, false);
  ui::ShowObject(Gameover, false);
  ui::ShowObject(GameFinish, false);
  ui::ShowObject(GamePause, false);
  ui::ShowObject(SaveMe, false);
  ui::ShowObject(Loading, false);
  panel_ = Panel::Startmenu;
  startCoroutine(StartSequence(kStartSeconds));
  setIcons();
  // The switches live for the whole run; each scene's menu applies them to its channels.
  if (!GlobalValue::isSound) SoundManager::SoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::MusicVolume(0);
  ui::ShowObject(passLevelButton, GameMode::Instance && GameMode::Instance->showPassLevelButton);
}

host::Coroutine MenuManager::StartSequence(float time) {
  co_await host::WaitForSeconds{time - kStartScreenLeaves};
  if (Startmenu) {
    if (auto* anim = Startmenu->getComponent<host::AnimatorComponent>()) anim->setTrigger("play");
    // Without an animation of its own the start screen fades out.
    else if (auto* group = Startmenu->getComponent<host::CanvasGroup>())
      group->fade(0, kStartScreenLeaves);
  }
  co_await host::WaitForSeconds{kStartScreenLeaves};
  ui::ShowObject(Startmenu, false);
  if (panel_ == Panel::Startmenu) panel_ = Panel::None;
  TurnGUI(true);
  if (GameManager* gm = game()) gm->StartGame();
}

::ui::SwitchIcons MenuManager::icons() const {
  return {soundImage.get(), musicImage.get(), soundImageOn, soundImageOff, musicImageOn, musicImageOff};
}

void MenuManager::setIcons() { icons().show(); }

// ---------------------------------------------------------------- panels the flow asks for

void MenuManager::TurnGUI(bool turnOn) {
  const bool hide = game() && game()->hideGUI;
  ui::ShowObject(GUI, turnOn && !hide);
}

void MenuManager::TurnController(bool turnOn) { ui::ShowObject(Controller, turnOn); }

void MenuManager::OpenSaveMe(bool open) {
  stopCoroutine(saveMeOpening_);
  saveMeOpening_ = {};
  if (open) {
    saveMeOpening_ = startCoroutine(OpenSaveMeCo());
    return;
  }
  ui::ShowObject(SaveMe, false);
  if (panel_ == Panel::SaveMe) panel_ = Panel::None;
}

host::Coroutine MenuManager::OpenSaveMeCo() {
  co_await host::WaitForSeconds{kSaveMeDelay};
  panel_ = Panel::SaveMe;
  BlackScreenUI::ClearWhiteCover();
  // The panel's behaviour decides at once: an automatic continue closes it again.
  ui::ShowObject(SaveMe, true);
}

void MenuManager::GameOver() { startCoroutine(GameOverCo()); }

host::Coroutine MenuManager::GameOverCo() {
  TurnGUI(false);
  co_await host::WaitForSeconds{kPanelDelay};
  interstitialBeforePanel();
  ui::ShowObject(SaveMe, false);
  ui::ShowObject(Gameover, true);
  panel_ = Panel::GameOver;
  BlackScreenUI::ClearWhiteCover();
  banner(true);
}

void MenuManager::Gamefinish() { startCoroutine(GamefinishCo()); }

host::Coroutine MenuManager::GamefinishCo() {
  TurnGUI(false);
  co_await host::WaitForSeconds{kPanelDelay};
  co_await host::WaitForSeconds{kFinishExtraDelay};
  if (GlobalValue::levelPlaying == 2) {
    std::vector<host::AnalyticsParam> params = flow::StandardParams(GlobalValue::levelPlaying);
    params.erase(params.begin());  // version, region and local time only
    host::Analytics::logEvent("level_2_finish", params);
  }
  LevelMapType* map = LevelMapType::Instance.get();
  if (!map || !map->forceLoadScene) {
    interstitialBeforePanel();
    banner(true);
    ui::ShowObject(GameFinish, true);
    panel_ = Panel::GameFinish;
    BlackScreenUI::ClearWhiteCover();
    // The finish tune plays at the level the music switch allows (the switch off keeps it silent).
    if (SoundManager* sound = SoundManager::Instance.get()) {
      SoundManager::MusicVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
      if (GlobalValue::isMusic) sound->PauseMusic(false);
      SoundManager::PlayMusic(sound->musicFinishPanel, false);
    }
    co_return;
  }
  // A level that ends in a story scene goes there under a black cover.
  if (BlackScreenUI::instance) BlackScreenUI::instance->Show(kStoryFadeSeconds);
  co_await host::WaitForSeconds{kStoryFadeSeconds};
  LoadAsynchronously(map->sceneName);
}

void MenuManager::ForceFinishLevel() {
  if (GameManager* gm = game()) gm->GameFinish(0);
}

// ---------------------------------------------------------------- pause and switches

void MenuManager::Pause() {
  // Pausing belongs to the level being played: not on the start screen, the continue offer
  // (time scale 0 too), the end panels or while leaving.
  GameManager* gm = game();
  if (!gm || gm->State != GameState::Playing || panel_ == Panel::Loading) return;
  // Options opened over the pause panel closes with its own Back, not by resuming under it.
  if (Menu_Options::Instance && Menu_Options::Instance->isActiveAndEnabled()) return;
  SoundManager::Click();
  if (host::Time::timeScale() == 0) {
    banner(false);
    ui::ShowObject(GamePause, false);
    TurnGUI(true);
    host::Time::setTimeScale(1);
    muteMusic(false);
    panel_ = Panel::None;
  } else {
    banner(true);
    ui::ShowObject(GamePause, true);
    BlackScreenUI::ClearWhiteCover();
    ui::ShowObject(GUI, false);
    host::Time::setTimeScale(0);
    muteMusic(true);
    panel_ = Panel::GamePause;
  }
  if (Player* player = gm->Player.get()) player->StopMove();
  flow::StopMoveInput();
}

void MenuManager::TurnSound() { ::ui::TurnSound(icons()); }
void MenuManager::TurnMusic() { ::ui::TurnMusic(icons()); }

void MenuManager::OpenStoreLink() {
  GameMode* mode = GameMode::Instance.get();
  if (!mode) return;
  // The reward is for rating the game: only a link that really opened earns it.
  if (!host::Device::instance().openUrl(mode->androidLink)) {
    host::Log::warning("store link \"" + mode->androidLink + "\" could not be opened; no rating reward");
    return;
  }
  if (GlobalValue::isOpenRateButton()) return;
  GlobalValue::SavedCoins(GlobalValue::SavedCoins() + mode->rateRewarded);
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
  GlobalValue::isOpenRateButton(true);
}

// ---------------------------------------------------------------- leaving the level

void MenuManager::NextLevel() {
  host::Time::setTimeScale(1);
  SoundManager::Click();
  if (GameManager* gm = game()) gm->UnlockLevel();
  GlobalValue::levelPlaying += 1;
  // After the last level, or from a test map, there is no next map to build: back to the menu.
  if (!host::Resources::loadTemplate(LevelManager::LevelMapName(GlobalValue::levelPlaying))) {
    LoadAsynchronously(kMainMenuScene);
    return;
  }
  LoadAsynchronously(host::SceneManager::activeSceneName());
}

void MenuManager::RestartGame() {
  host::Time::setTimeScale(1);
  SoundManager::Click();
  LoadAsynchronously(host::SceneManager::activeSceneName());
}

void MenuManager::HomeScene() {
  GameManager* gm = game();
  LevelMapType* map = LevelMapType::Instance.get();
  // Leaving a level before its end costs a life, unless the map gives unlimited lives.
  if (gm && gm->State != GameState::Finish && map && !map->playerNoLimitLife && !GameSettings::InfiniteLives())
    GlobalValue::SaveLives(GlobalValue::SaveLives() - 1);
  host::Time::setTimeScale(1);
  SoundManager::Click();
  LoadAsynchronously(kMainMenuScene);
}

void MenuManager::LoadAsynchronously(std::string_view sceneName) {
  if (loading_ && !loading_->isDone) return;  // one load at a time: a second press does nothing
  ui::ShowObject(Loading, true);
  panel_ = Panel::Loading;
  loadingName_.assign(sceneName);
  loading_ = host::SceneManager::loadSceneAsync(sceneName);
  showLoadProgress();
}

void MenuManager::showLoadProgress() {
  if (!loading_) return;
  ::ui::ShowLoadProgress(loading_->progress, slider.get(), progressText.get(), progressBuffer_);
  if (loading_->failed) {
    host::Log::error("the scene \"" + loadingName_ + "\" could not be loaded");
    loading_.reset();
    ui::ShowObject(Loading, false);
    panel_ = Panel::None;
  }
}

void MenuManager::Update() {
  if (loading_ && (!loading_->isDone || loading_->failed)) showLoadProgress();
}
