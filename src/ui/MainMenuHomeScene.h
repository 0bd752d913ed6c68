#pragma once
// The main menu controller: one per main menu scene (MainMenuHomeScene::Instance). It owns the
// menu's screens (start menu, world choice, loading screen, shop, settings, the reset and exit
// questions, the end-of-game panel), the sound switches, the first-run defaults and the
// background scene loads. A screen the data leaves out is simply not shown.
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/data/SceneManager.h"
#include "host/ui/Slider.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

class SoundManager;
namespace ui {
struct SwitchIcons;
}

class MainMenuHomeScene : public host::Component {
 public:
  static inline host::Ref<MainMenuHomeScene> Instance;

  host::Ref<host::GameObject> StartMenu, WorldsChoose, LoadingScreen, Shop, Settings;
  host::Ref<host::GameObject> finishGame;
  host::Ref<host::GameObject> exitPanel, AskResetPanel;
  host::Ref<host::GameObject> rateButton;  // placed by the layout; the menu logic leaves it alone
  host::Ref<host::UiText> attemptTxt;
  host::Ref<host::UiImage> soundImage, musicImage;
  std::string soundImageOn, soundImageOff, musicImageOn, musicImageOff;  // picture files
  host::Ref<host::Slider> slider;
  host::Ref<host::UiText> progressText;

  template <class V>
  void fields(V& v) {
    v("StartMenu", StartMenu);
    v("WorldsChoose", WorldsChoose);
    v("LoadingScreen", LoadingScreen);
    v("Shop", Shop);
    v("Settings", Settings);
    v("finishGame", finishGame);
    v("exitPanel", exitPanel);
    v("AskResetPanel", AskResetPanel);
    v("rateButton", rateButton);
    v("attemptTxt", attemptTxt);
    v("soundImage", soundImage);
    v("musicImage", musicImage);
    v("soundImageOn", soundImageOn);
    v("soundImageOff", soundImageOff);
    v("musicImageOn", musicImageOn);
    v("musicImageOff", musicImageOff);
    v("slider", slider);
    v("progressText", progressText);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Button actions
  void OpenWorldChoose();
  void OpenStartMenu();
  void OpenShop(bool open);
  void OpenSettings(bool open);
  void AskReset(bool open);
  void TurnExitPanel(bool open);
  void ExitGame();
  void Exit();
  // Closing the end-of-game panel records that it was shown, so it does not come back.
  void FinishGame(bool open);
  void OpenStoreLink();
  void OpenLink();  // the store page and social-network buttons: the click sound only
  void TurnSound();
  void TurnMusic();
  void LoadScene(std::string_view name);

  // The screen in front by its field name ("StartMenu", "WorldsChoose", ...), "" for none.
  std::string_view openScreen() const;

  static void operations(host::OpTable<MainMenuHomeScene>& t);

 private:
  host::Coroutine StartSequence();
  void setIcons();
  ::ui::SwitchIcons icons() const;
  void showLoadProgress();

  SoundManager* soundManager_ = nullptr;
  std::shared_ptr<host::AsyncLoad> loading_;
  std::string loadingName_;
  char progressBuffer_[8] = {};
};
