#pragma once
// The level menu controller: one per level scene (MenuManager::Instance). It switches the level's
// panels (start screen, in-level counters, pause, touch controls, continue offer, game over,
// level finished, loading screen), runs the timed sequences around the level start, the game over
// and the finish, pauses through the time scale, applies the sound and music switches and loads
// scenes in the background with a progress bar. The game manager drives the flow; this shows it
// and turns button presses into flow actions. Every panel may be absent from the scene.
#include <memory>
#include <string>
#include <string_view>

#include "common/ILevelMenus.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/data/SceneManager.h"
#include "host/ui/Slider.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

namespace ui {
struct SwitchIcons;
}

class MenuManager : public host::Component, public ILevelMenus {
 public:
  enum class WatchVideoType { Checkpoint = 0, Restart = 1, Next = 2 };
  // Which panel is in front, for tests and the trace.
  enum class Panel { None, Startmenu, GamePause, SaveMe, GameOver, GameFinish, Loading };

  static inline host::Ref<MenuManager> Instance;

  host::Ref<host::GameObject> Startmenu;
  host::Ref<host::GameObject> GUI;
  host::Ref<host::GameObject> Gameover;
  host::Ref<host::GameObject> GameFinish;
  host::Ref<host::GameObject> GamePause;
  host::Ref<host::GameObject> Controller;
  host::Ref<host::GameObject> SaveMe;
  host::Ref<host::GameObject> Loading;
  host::Ref<host::UiImage> soundImage, musicImage;
  std::string soundImageOn, soundImageOff, musicImageOn, musicImageOff;  // picture files
  host::Ref<host::GameObject> passLevelButton;
  host::Ref<host::Slider> slider;
  host::Ref<host::UiText> progressText;
  WatchVideoType watchVideoType = WatchVideoType::Checkpoint;

  template <class V>
  void fields(V& v) {
    v("Startmenu", Startmenu);
    v("GUI", GUI);
    v("Gameover", Gameover);
    v("GameFinish", GameFinish);
    v("GamePause", GamePause);
    v("Controller", Controller);
    v("SaveMe", SaveMe);
    v("Loading", Loading);
    v("soundImage", soundImage);
    v("musicImage", musicImage);
    v("soundImageOn", soundImageOn);
    v("soundImageOff", soundImageOff);
    v("musicImageOn", musicImageOn);
    v("musicImageOff", musicImageOff);
    v("passLevelButton", passLevelButton);
    v("slider", slider);
    v("progressText", progressText);
    v("watchVideoType", watchVideoType);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Button actions
  void Pause() override;  // toggles pause; only while the level is being played
  void TurnSound();
  void TurnMusic();
  void NextLevel();
  void RestartGame() override;
  void HomeScene();
  void OpenStoreLink();

  // ---- Called by the game flow and other objects
  // true: the continue offer opens 1 second later (scaled time); false: it closes at once.
  void OpenSaveMe(bool open) override;
  // The finish and game-over panels follow 2 seconds after these calls.
  void Gamefinish() override;
  void GameOver() override;
  // Finishes the level at once, exactly as GameManager::GameFinish(0).
  void ForceFinishLevel();
  void TurnController(bool turnOn) override;
  // Shows the in-level interface unless the game manager hides it; false hides it.
  void TurnGUI(bool turnOn) override;
  // Shows the loading screen and loads the scene in the background (one load at a time).
  void LoadAsynchronously(std::string_view sceneName) override;

  Panel openPanel() const { return panel_; }
  // The scene being loaded in the background; "" before any.
  const std::string& loadingScene() const { return loadingName_; }
  // The panel's name as the trace writes it; "" for none.
  static std::string_view PanelName(Panel panel);

  static void operations(host::OpTable<MenuManager>& t);

 private:
  host::Coroutine StartSequence(float time);
  host::Coroutine OpenSaveMeCo();
  host::Coroutine GameOverCo();
  host::Coroutine GamefinishCo();
  void showLoadProgress();
  void setIcons();
  ::ui::SwitchIcons icons() const;

  Panel panel_ = Panel::None;
  host::CoroutineHandle saveMeOpening_;
  std::shared_ptr<host::AsyncLoad> loading_;
  std::string loadingName_;
  char progressBuffer_[8] = {};
};

