/*
 * Decides each frame whether the touch controls are seen and fades their canvas group to match. A
 * pointer press shows them, and a key press hides them unless keep_ holds them. Start settles
 * keep_ from the level data, the launch options and the stored setting, and SetAlwaysShown works
 * it out again when the setting changes.
 */
#include "player/TouchControls.h"

#include "host/components/Keyboard.h"
#include "host/core/Launch.h"
#include "host/prefs/PrefStore.h"
#include "player/TouchButton.h"

void TouchControls::operations(host::OpTable<TouchControls>& t) {
  t("SetAlwaysShown", &TouchControls::SetAlwaysShown);
}

bool TouchControls::AlwaysShownSetting() { return host::Prefs::store().getInt(kSettingKey, 0) == 1; }

void TouchControls::SetAlwaysShownSetting(bool on) { host::Prefs::store().setInt(kSettingKey, on ? 1 : 0); }

void TouchControls::SetAlwaysShown(bool on) {
  SetAlwaysShownSetting(on);
  keep_ = on || alwaysShown || host::Launch::get().touchControls;
  // Switching the setting off hides nothing here; the next key press does that in Update.
  if (keep_) show(true, false);
}

void TouchControls::Awake() {
  buttons_.reserve(16);
  group_ = getComponent<host::CanvasGroup>();
  if (!group_) group_ = gameObject()->addComponent<host::CanvasGroup>();
}

void TouchControls::Start() {
  keep_ = alwaysShown || host::Launch::get().touchControls || AlwaysShownSetting();
  show(keep_, true);
}

void TouchControls::Update() {
  const host::Input& input = host::Keyboard::state();
  bool touched = false;
  for (const host::Pointer& p : input.pointers()) touched = touched || p.pressed;
  // A press is tested before keys, so hidden controls appear even if both come in the same frame.
  if (touched && !shown_)
    show(true, false);
  else if (!keep_ && shown_ && input.anyKeyPressed())
    show(false, false);
}

void TouchControls::show(bool on, bool now) {
  shown_ = on;
  host::CanvasGroup* g = group_.get();
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
  g->fade(on ? 1.0f : 0.0f, now ? 0.0f : fadeSeconds, /*ignoreTimeScale=*/true);
  // Input is already blocked at this point, so buttons still held are released by hand, which runs
  // their release operations.
  if (on) return;
  buttons_.clear();
  gameObject()->getComponentsInChildren(buttons_);
  for (TouchButton* b : buttons_) b->ReleaseAll();
}
