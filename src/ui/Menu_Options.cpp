#include "ui/Menu_Options.h"

#include <string>

#include "flow/GameSettings.h"
#include "flow/KeyTable.h"
#include "flow/SoundManager.h"
#include "host/components/Keyboard.h"
#include "host/core/Time.h"
#include "host/device/Device.h"
#include "host/ui/Button.h"
#include "ui/MenuManager.h"
#include "ui/ShowObject.h"

namespace {
constexpr int kStep = 10;  // percent per press

void setLabel(const host::Ref<host::UiText>& label, std::string_view text) {
  // Labels are set only when their text changes: nothing is built per frame.
  if (label && label->text != text) label->setText(text);
}
std::string percent(int p) { return std::to_string(p) + "%"; }
const char* onOff(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

void Menu_Options::operations(host::OpTable<Menu_Options>& t) {
  t("MusicUp", &Menu_Options::MusicUp);
  t("MusicDown", &Menu_Options::MusicDown);
  t("SoundUp", &Menu_Options::SoundUp);
  t("SoundDown", &Menu_Options::SoundDown);
  t("SpeedUp", &Menu_Options::SpeedUp);
  t("SpeedDown", &Menu_Options::SpeedDown);
  t("ToggleFullscreen", &Menu_Options::ToggleFullscreen);
  t("ToggleTouch", &Menu_Options::ToggleTouch);
  t("ToggleLives", &Menu_Options::ToggleLives);
  t("ToggleInvincible", &Menu_Options::ToggleInvincible);
  t("ToggleDarts", &Menu_Options::ToggleDarts);
  t("OpenBindings", &Menu_Options::OpenBindings);
  t("BindKey", &Menu_Options::BindKey);
  t("BindPad", &Menu_Options::BindPad);
  t("ResetBindings", &Menu_Options::ResetBindings);
  t("Open", &Menu_Options::Open);
  t("Close", &Menu_Options::Close);
}

void Menu_Options::Awake() {
  Instance = this;
  escape_ = host::Keyboard::id("Escape");
}

void Menu_Options::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void Menu_Options::OnEnable() {
  stopWaiting();
  ui::ShowObject(bindings, false);
  setMessage("");
  refresh();
}

void Menu_Options::refresh() {
  setLabel(musicText, percent(GameSettings::MusicPercent()));
  setLabel(soundText, percent(GameSettings::SoundPercent()));
  setLabel(fullscreenText, onOff(host::Device::instance().fullscreen()));
  setLabel(touchText, GameSettings::TouchControls() ? "ALWAYS" : "WHEN TOUCHED");
  setLabel(speedText, percent(GameSettings::GameSpeedPercent()));
  setLabel(livesText, onOff(GameSettings::InfiniteLives()));
  setLabel(invincibleText, onOff(GameSettings::Invincible()));
  setLabel(dartsText, onOff(GameSettings::InfiniteDarts()));
}

void Menu_Options::refreshBindings() {
  for (int a = 0; a < keys::kActions; ++a) {
    const size_t i = static_cast<size_t>(a);
    if (i < keyTexts.size()) setLabel(keyTexts[i], keys::AssignedKey(a));
    if (i < padTexts.size()) setLabel(padTexts[i], keys::PadRebindable(a) ? keys::AssignedPad(a) : "D-pad");
  }
}

void Menu_Options::setMessage(std::string_view text) { setLabel(messageText, text); }

void Menu_Options::stepMusic(int by) {
  GameSettings::MusicPercent(GameSettings::MusicPercent() + by * kStep);
  SoundManager::ApplyPlayerVolumes();
  SoundManager::Click();
  refresh();
}

void Menu_Options::stepSound(int by) {
  GameSettings::SoundPercent(GameSettings::SoundPercent() + by * kStep);
  SoundManager::ApplyPlayerVolumes();
  SoundManager::Click();  // heard at the new volume
  refresh();
}

void Menu_Options::stepSpeed(int by) {
  GameSettings::GameSpeedPercent(GameSettings::GameSpeedPercent() + by * kStep);
  if (MenuManager::Instance) host::Time::setGameSpeed(GameSettings::GameSpeed());  // opened from a level
  SoundManager::Click();
  refresh();
}

void Menu_Options::ToggleFullscreen() {
  const bool on = !host::Device::instance().fullscreen();
  host::Device::instance().setFullscreen(on);
  GameSettings::Fullscreen(on);
  SoundManager::Click();
  refresh();
}

void Menu_Options::ToggleTouch() {
  GameSettings::TouchControls(!GameSettings::TouchControls());
  // Opened from a level: its touch controls follow at once.
  if (MenuManager* menu = MenuManager::Instance.get(); menu && menu->Controller)
    menu->Controller->sendMessage("SetAlwaysShown", host::OpArg::of(GameSettings::TouchControls()));
  SoundManager::Click();
  refresh();
}

void Menu_Options::ToggleLives() {
  GameSettings::InfiniteLives(!GameSettings::InfiniteLives());
  SoundManager::Click();
  refresh();
}

void Menu_Options::ToggleInvincible() {
  GameSettings::Invincible(!GameSettings::Invincible());
  SoundManager::Click();
  refresh();
}

void Menu_Options::ToggleDarts() {
  GameSettings::InfiniteDarts(!GameSettings::InfiniteDarts());
  SoundManager::Click();
  refresh();
}

void Menu_Options::OpenBindings(bool open) {
  SoundManager::Click();
  stopWaiting();
  ui::ShowObject(bindings, open);
  setMessage("");
  if (open) refreshBindings();
}

void Menu_Options::BindKey(int action) {
  if (action < 0 || action >= keys::kActions) return;
  waitingAction_ = action;
  waitingPad_ = false;
  if (bindingsScope) bindingsScope->navigation = false;  // the next key is the new binding
  setMessage("Press a key for " + std::string(keys::Label(action)) + " (Escape: keep it)");
}

void Menu_Options::BindPad(int action) {
  if (!keys::PadRebindable(action)) return;
  waitingAction_ = action;
  waitingPad_ = true;
  if (bindingsScope) bindingsScope->navigation = false;
  setMessage("Press a gamepad button for " + std::string(keys::Label(action)) + " (Escape: keep it)");
}

void Menu_Options::stopWaiting() {
  waitingAction_ = -1;
  if (bindingsScope) bindingsScope->navigation = true;
}

bool Menu_Options::Bind(int action, std::string_view key, bool pad) {
  if (std::string why = keys::Refusal(key, action); !why.empty()) {
    setMessage(why);
    return false;
  }
  const std::string_view id = GameSettings::kActions[static_cast<size_t>(action)];
  if (pad)
    GameSettings::SetPadBinding(id, key);
  else
    GameSettings::SetKeyBinding(id, key);
  setMessage(std::string(keys::Label(action)) + ": " + std::string(key));
  refreshBindings();
  return true;
}

void Menu_Options::Update() {
  if (waitingAction_ < 0) return;
  host::Input& input = host::Keyboard::state();
  if (input.pressed(escape_)) {
    input.consumePress(escape_);
    stopWaiting();
    setMessage("");
    return;
  }
  // The first key (or button) that went down this frame.
  for (size_t id = 0; id < input.keyCount(); ++id) {
    const auto k = static_cast<host::KeyId>(id);
    if (!input.pressed(k)) continue;
    const std::string& name = input.keyName(k);
    const bool isPad = name.rfind("Pad ", 0) == 0;
    if (isPad != waitingPad_) continue;
    input.consumePress(k);
    const int action = waitingAction_;
    stopWaiting();
    Bind(action, name, isPad);
    return;
  }
}

void Menu_Options::ResetBindings() {
  GameSettings::ResetBindings();
  SoundManager::Click();
  stopWaiting();
  setMessage("Keys and buttons reset to their defaults");
  refreshBindings();
}

void Menu_Options::Open() {
  SoundManager::Click();
  ui::ShowObject(returnTo, false);
  gameObject()->setActive(true);
}

void Menu_Options::Close() {
  SoundManager::Click();
  stopWaiting();
  if (!onClose.empty()) {
    for (const host::UiCall& call : onClose) call.invoke(*this);
    return;
  }
  gameObject()->setActive(false);
  ui::ShowObject(returnTo, true);
}
