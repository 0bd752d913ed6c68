/*
 * Runs the level's start sequence and its continue, game-over and finish panels. panel_ says which
 * panel is open: delayed coroutines set it, and Update reads it each frame to choose which keys
 * count and what drawPanel shows. Decisions go out through GameManager::Instance, and scene
 * changes go through LoadAsynchronously. The code is built only while FLOW_MENU_STAND_IN is
 * defined.
 */
#include "flow/MenuManager.h"

#ifdef FLOW_MENU_STAND_IN

#include <cstdio>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Time.h"
#include "host/data/SceneManager.h"
#include "host/device/Device.h"
#include "host/render/DrawList.h"

void MenuManager::operations(host::OpTable<MenuManager>& t) {
  t("OpenSaveMe", &MenuManager::OpenSaveMe);
  t("GameOver", &MenuManager::GameOver);
  t("Gamefinish", &MenuManager::Gamefinish);
  t("ForceFinishLevel", &MenuManager::ForceFinishLevel);
  t("TurnGUI", &MenuManager::TurnGUI);
  t("RestartGame", &MenuManager::RestartGame);
  t("NextLevel", &MenuManager::NextLevel);
  t("SaveByCoin", &MenuManager::SaveByCoin);
  t("GiveUp", &MenuManager::GiveUp);
}

void MenuManager::Awake() {
  Instance = this;
  keyContinue_ = host::Keyboard::id("C");
  keyGiveUp_ = host::Keyboard::id("Escape");
  keyConfirm_ = host::Keyboard::id("Return");
  panelText_.reserve(128);
}

// The check keeps a menu that has already taken over Instance, as can happen when scenes change,
// from being cleared by the old one's destruction.
void MenuManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

// The interface stays hidden until StartSequence turns it on. A sound switch that is on leaves its
// channel at the volume it has; only a switch that is off forces 0.
void MenuManager::Start() {
  if (GUI) GUI->setActive(false);
  if (Loading) Loading->setActive(false);
  startCoroutine(StartSequence());
  // The sound switches live for the whole run; each scene's menu applies them to its channels.
  if (!GlobalValue::isSound) SoundManager::SoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::MusicVolume(0);
}

host::Coroutine MenuManager::StartSequence() {
  co_await host::WaitForSeconds{startDelay};
  TurnGUI(true);
  if (GameManager::Instance) GameManager::Instance->StartGame();
}

// hideGUI wins over turnOn; without a game manager turnOn alone decides.
void MenuManager::TurnGUI(bool turnOn) {
  if (!GUI) return;
  const bool hide = GameManager::Instance && GameManager::Instance->hideGUI;
  GUI->setActive(turnOn && !hide);
}

// Stopping the pending opening first means that a repeated call starts the wait again instead of
// leaving two running, and that a close during the wait keeps the offer from appearing. Closing
// leaves the other panels alone.
void MenuManager::OpenSaveMe(bool open) {
  stopCoroutine(saveMeOpening_);
  saveMeOpening_ = {};
  if (open) {
    saveMeOpening_ = startCoroutine(OpenSaveMeCo());
  } else if (panel_ == Panel::SaveMe) {
    panel_ = Panel::None;
  }
}

host::Coroutine MenuManager::OpenSaveMeCo() {
  co_await host::WaitForSeconds{1};
  panel_ = Panel::SaveMe;
  countdown_ = saveMeTimer;
}

host::Coroutine MenuManager::OpenPanelCo(Panel panel, float delay) {
  TurnGUI(false);
  co_await host::WaitForSeconds{delay};
  panel_ = panel;
}

void MenuManager::GameOver() { startCoroutine(OpenPanelCo(Panel::GameOver, 2)); }
void MenuManager::Gamefinish() { startCoroutine(OpenPanelCo(Panel::GameFinish, 2.2f)); }

void MenuManager::ForceFinishLevel() {
  if (GameManager::Instance) GameManager::Instance->GameFinish(0);
}

// Pays only while the offer is open; a balance equal to the cost is enough. Closing the panel
// before Continue() makes a second call return early, so one offer is paid for once.
void MenuManager::SaveByCoin() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || panel_ != Panel::SaveMe) return;
  if (GlobalValue::SavedCoins() < gm->continueCoinCost) return;
  GlobalValue::SavedCoins(GlobalValue::SavedCoins() - gm->continueCoinCost);
  SoundManager::Click();
  panel_ = Panel::None;
  gm->Continue();
}

void MenuManager::GiveUp() {
  if (panel_ != Panel::SaveMe) return;
  panel_ = Panel::None;
  if (GameManager::Instance) GameManager::Instance->GameOver(true);
}

void MenuManager::RestartGame() {
  host::Time::setTimeScale(1);
  SoundManager::Click();
  LoadAsynchronously(host::SceneManager::activeSceneName());
}

// UnlockLevel runs while levelPlaying still holds the finished level. The same scene is then
// loaded again with the number raised, for example from 3 to 4.
void MenuManager::NextLevel() {
  host::Time::setTimeScale(1);
  SoundManager::Click();
  if (GameManager::Instance) GameManager::Instance->UnlockLevel();
  GlobalValue::levelPlaying += 1;
  LoadAsynchronously(host::SceneManager::activeSceneName());
}

// A load that has finished or failed does not block a new one, so a failed load can be tried
// again.
void MenuManager::LoadAsynchronously(std::string_view sceneName) {
  if (loading_ && !loading_->isDone && !loading_->failed) return;  // one load at a time
  if (Loading) Loading->setActive(true);
  loading_ = host::SceneManager::loadSceneAsync(sceneName);
}

void MenuManager::Update() {
  using host::Keyboard;
  switch (panel_) {
    case Panel::SaveMe: {
      // Only the countdown stops during an ad; both keys still work.
      const bool watching = GameManager::Instance && GameManager::Instance->isWatchingAd;
      if (Keyboard::pressed(keyContinue_)) {
        SaveByCoin();
      } else if (Keyboard::pressed(keyGiveUp_)) {
        GiveUp();
      } else if (!watching) {
        // Real time: the offer keeps counting whatever the time scale.
        countdown_ -= host::Time::unscaledDeltaTime();
        if (countdown_ <= 0) GiveUp();
      }
      break;
    }
    case Panel::GameOver:
      if (Keyboard::pressed(keyConfirm_) && GameManager::Instance) GameManager::Instance->ResetLevel();
      break;
    case Panel::GameFinish:
      if (Keyboard::pressed(keyConfirm_)) NextLevel();
      break;
    case Panel::None:
      break;
  }
  drawPanel();
}

// Called every frame from Update; it draws nothing without a render module or an open panel.
void MenuManager::drawPanel() {
  host::RenderModule* render = host::RenderModule::current();
  if (!render || panel_ == Panel::None) return;
  char line[128];
  switch (panel_) {
    case Panel::SaveMe: {
      const int cost = GameManager::Instance ? GameManager::Instance->continueCoinCost : 0;
      // Adding 0.49 before rounding shows nearly whole seconds upwards: 2.3 left gives 2.79 and
      // prints 3, while 2.0 gives 2.49 and prints 2.
      std::snprintf(line, sizeof line, "Continue?  C: pay %d coins (you have %d)   Esc: give up   %.0f", cost,
                    GlobalValue::SavedCoins(), countdown_ > 0 ? countdown_ + 0.49f : 0.0f);
      break;
    }
    case Panel::GameOver:
      std::snprintf(line, sizeof line, "GAME OVER   Attempt: %d   Return: try again", GlobalValue::Attempt());
      break;
    case Panel::GameFinish:
      std::snprintf(line, sizeof line, "LEVEL COMPLETE   Return: next level");
      break;
    case Panel::None:
      return;
  }
  // Awake reserved 128 characters and line holds at most 127, so this copy needs no new memory.
  panelText_.assign(line);
  const host::ScreenSize screen = host::Device::instance().screenSize();
  // Sizes are shares of the screen: at 1280 x 720 the box starts at (128, 288) and measures 1024 x
  // 144, with the text centred on (640, 360).
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  host::RectDraw box;
  box.rect = host::Rect{w * 0.1f, h * 0.4f, w * 0.8f, h * 0.2f};
  box.color = host::Color{0, 0, 0, 0.75f};
  box.space = host::Space::Screen;
  box.order = 900;
  render->overlay().rect(box);
  host::TextDraw text;
  text.position = {w * 0.5f, h * 0.5f};
  text.size = h * 0.04f;
  text.align = host::HAlign::Center;
  text.valign = host::VAlign::Middle;
  text.order = 901;
  render->overlay().text(panelText_, text);
}

#endif
