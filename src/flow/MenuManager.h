#pragma once
// The level menu controller as the game flow needs it. Until the real level menus exist
// (ui/MenuManager.h) this small stand-in runs the start sequence (StartGame 2 seconds after the
// scene starts) and shows plain panels drawn on the interface overlay:
//   continue offer: C pays continueCoinCost coins and continues, Escape (or 3 seconds) gives up;
//   game over:      Return restarts the level;
//   level finished: Return goes on to the next level.
// Once ui/MenuManager.h exists it is used instead.
#if __has_include("ui/MenuManager.h")
#include "ui/MenuManager.h"
#else
#define FLOW_MENU_STAND_IN 1
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/core/GameObject.h"
#include "host/input/Input.h"

namespace host {
struct AsyncLoad;
}

class MenuManager : public host::Component {
 public:
  static inline host::Ref<MenuManager> Instance;

  host::Ref<host::GameObject> GUI;      // the in-level interface, may be absent
  host::Ref<host::GameObject> Loading;  // the loading screen, may be absent
  float startDelay = 2;                 // seconds from the scene start to StartGame
  float saveMeTimer = 3;                // seconds the continue offer waits before giving up

  template <class V>
  void fields(V& v) {
    v("GUI", GUI);
    v("Loading", Loading);
    v("startDelay", startDelay);
    v("saveMeTimer", saveMeTimer);
  }

  enum class Panel { None, SaveMe, GameOver, GameFinish };

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // true: the continue offer opens 1 second later (scaled time); false: it closes at once.
  void OpenSaveMe(bool open);
  // The game-over and finish panels open 2 seconds after these calls.
  void GameOver();
  void Gamefinish();
  // Finishes the level at once, exactly as GameManager::GameFinish(0).
  void ForceFinishLevel();
  // Shows the in-level interface unless the game manager hides it.
  void TurnGUI(bool turnOn);
  void RestartGame();
  void NextLevel();
  // Shows the loading screen and loads the scene in the background.
  void LoadAsynchronously(std::string_view sceneName);

  // The continue offer's buttons.
  void SaveByCoin();
  void GiveUp();

  Panel openPanel() const { return panel_; }
  float saveMeCountdown() const { return countdown_; }

  static void operations(host::OpTable<MenuManager>& t);

 private:
  host::Coroutine StartSequence();
  host::Coroutine OpenSaveMeCo();
  host::Coroutine OpenPanelCo(Panel panel, float delay);
  void drawPanel();

  Panel panel_ = Panel::None;
  float countdown_ = 0;
  host::CoroutineHandle saveMeOpening_;
  std::shared_ptr<host::AsyncLoad> loading_;
  host::KeyId keyContinue_ = 0, keyGiveUp_ = 0, keyConfirm_ = 0;
  std::string panelText_;
};
#endif
