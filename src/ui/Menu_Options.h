#pragma once
// The Options panel, in the main menu and behind the pause panel: music and effects volume, full
// screen, when the touch controls show, the keys and gamepad buttons of every action, and the
// assist mode (game speed, infinite lives, invincibility, infinite darts). Every change is saved
// at once (flow/GameSettings) and shown on the panel's labels, which change only when a value does.
#include <array>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/input/Input.h"
#include "host/ui/FocusScope.h"
#include "host/ui/UiEvents.h"
#include "host/ui/UiText.h"

class Menu_Options : public host::Component {
 public:
  static inline host::Ref<Menu_Options> Instance;

  host::Ref<host::UiText> musicText, soundText, fullscreenText, touchText;
  host::Ref<host::UiText> speedText, livesText, invincibleText, dartsText;
  host::Ref<host::GameObject> bindings;  // the rebinding page
  host::Ref<host::FocusScope> bindingsScope;
  std::vector<host::Ref<host::UiText>> keyTexts, padTexts;  // one per action
  host::Ref<host::UiText> messageText;
  // Closing: the operations to run (the main menu's), or else the panel shown again (pause).
  std::vector<host::UiCall> onClose;
  host::Ref<host::GameObject> returnTo;

  template <class V>
  void fields(V& v) {
    v("musicText", musicText);
    v("soundText", soundText);
    v("fullscreenText", fullscreenText);
    v("touchText", touchText);
    v("speedText", speedText);
    v("livesText", livesText);
    v("invincibleText", invincibleText);
    v("dartsText", dartsText);
    v("bindings", bindings);
    v("bindingsScope", bindingsScope);
    v("keyTexts", keyTexts);
    v("padTexts", padTexts);
    v("messageText", messageText);
    v("onClose", onClose);
    v("returnTo", returnTo);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

  // ---- Buttons
  void MusicUp() { stepMusic(+1); }
  void MusicDown() { stepMusic(-1); }
  void SoundUp() { stepSound(+1); }
  void SoundDown() { stepSound(-1); }
  void SpeedUp() { stepSpeed(+1); }
  void SpeedDown() { stepSpeed(-1); }
  void ToggleFullscreen();
  void ToggleTouch();
  void ToggleLives();
  void ToggleInvincible();
  void ToggleDarts();
  void OpenBindings(bool open);
  void BindKey(int action);  // waits for the next key
  void BindPad(int action);  // waits for the next gamepad button
  void ResetBindings();
  void Open();   // from the pause panel: hides it and shows this
  void Close();

  // Binds at once, as a captured press does: false with the refusal shown when the key is taken.
  bool Bind(int action, std::string_view key, bool pad);
  bool waiting() const { return waitingAction_ >= 0; }

  static void operations(host::OpTable<Menu_Options>& t);

 private:
  void stepMusic(int by);
  void stepSound(int by);
  void stepSpeed(int by);
  void refresh();
  void refreshBindings();
  void setMessage(std::string_view text);
  void stopWaiting();

  int waitingAction_ = -1;
  bool waitingPad_ = false;
  host::KeyId escape_ = host::Input::kUnknownKey;
};
