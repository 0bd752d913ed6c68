#pragma once
// When the on-screen touch controls are seen. On a touch screen a finger shows them; on a desktop
// they appear as soon as the screen is clicked or touched and go again once keys or a gamepad are
// used, so a keyboard player never has buttons over the level. The setting "TouchControls" (1:
// always) and the command-line flag --touch keep them shown. Hidden, they take no touches, and a
// button a finger still holds lets go (no run carries on under invisible controls).
//
// Sits on the controls' root with a CanvasGroup (made when missing). Whether the panel exists at
// all is the level menu's business (MenuManager::TurnController); this only fades it in and out.
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/CanvasGroup.h"

class TouchButton;

class TouchControls : public host::Component {
 public:
  static constexpr const char* kSettingKey = "TouchControls";

  bool alwaysShown = false;  // level data may ask for it too
  float fadeSeconds = 0.15f; // real time

  template <class V>
  void fields(V& v) {
    v("alwaysShown", alwaysShown);
    v("fadeSeconds", fadeSeconds, host::FieldRange{0, 3600});
  }
  static void operations(host::OpTable<TouchControls>& t);

  bool shown() const { return shown_; }
  // The setting, kept in the preference store (a settings switch calls it).
  static bool AlwaysShownSetting();
  static void SetAlwaysShownSetting(bool on);
  void SetAlwaysShown(bool on);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void show(bool on, bool now);
  host::Ref<host::CanvasGroup> group_;
  std::vector<TouchButton*> buttons_;  // scratch for letting go of the buttons when hidden
  bool shown_ = false;
  bool keep_ = false;
};
