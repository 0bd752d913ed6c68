#include "flow/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "host/prefs/PrefStore.h"

namespace {

host::PrefStore& settingsStore() { return host::Prefs::store(); }

constexpr const char* kMusic = "MusicVolume";
constexpr const char* kSound = "SoundVolume";
constexpr const char* kFullscreen = "Fullscreen";
constexpr const char* kTouch = "TouchControls";
constexpr const char* kSpeed = "GameSpeed";
constexpr const char* kLives = "AssistLives";
constexpr const char* kInvincible = "AssistInvincible";
constexpr const char* kDarts = "AssistDarts";
constexpr int kFullVolume = 100, kVolumeStep = 10;
constexpr int kSlowestSpeed = 50;

int revision = 0;

// A percentage kept to whole steps inside its range.
int steps(int percent, int lowest) {
  percent = std::clamp(percent, lowest, kFullVolume);
  return (percent + kVolumeStep / 2) / kVolumeStep * kVolumeStep;
}

std::string bestKey(int level) { return "BestTime" + std::to_string(level); }
std::string keyKey(std::string_view action) { return "KeyBind" + std::string(action); }
std::string padKey(std::string_view action) { return "PadBind" + std::string(action); }

// Every key of these settings, for the reset that keeps them.
std::vector<std::string> settingKeys() {
  std::vector<std::string> keys = {kMusic, kSound, kFullscreen, kTouch, kSpeed, kLives, kInvincible, kDarts};
  for (std::string_view a : GameSettings::kActions) {
    keys.push_back(keyKey(a));
    keys.push_back(padKey(a));
  }
  return keys;
}

}  // namespace

int GameSettings::MusicPercent() { return steps(settingsStore().getInt(kMusic, kFullVolume), 0); }
void GameSettings::MusicPercent(int percent) { settingsStore().setInt(kMusic, steps(percent, 0)); }
int GameSettings::SoundPercent() { return steps(settingsStore().getInt(kSound, kFullVolume), 0); }
void GameSettings::SoundPercent(int percent) { settingsStore().setInt(kSound, steps(percent, 0)); }

bool GameSettings::Fullscreen() { return settingsStore().getInt(kFullscreen, 0) == 1; }
void GameSettings::Fullscreen(bool on) { settingsStore().setInt(kFullscreen, on ? 1 : 0); }
bool GameSettings::TouchControls() { return settingsStore().getInt(kTouch, 0) == 1; }
void GameSettings::TouchControls(bool always) { settingsStore().setInt(kTouch, always ? 1 : 0); }

int GameSettings::GameSpeedPercent() { return steps(settingsStore().getInt(kSpeed, kFullVolume), kSlowestSpeed); }
void GameSettings::GameSpeedPercent(int percent) { settingsStore().setInt(kSpeed, steps(percent, kSlowestSpeed)); }
bool GameSettings::InfiniteLives() { return settingsStore().getInt(kLives, 0) == 1; }
void GameSettings::InfiniteLives(bool on) { settingsStore().setInt(kLives, on ? 1 : 0); }
bool GameSettings::Invincible() { return settingsStore().getInt(kInvincible, 0) == 1; }
void GameSettings::Invincible(bool on) { settingsStore().setInt(kInvincible, on ? 1 : 0); }
bool GameSettings::InfiniteDarts() { return settingsStore().getInt(kDarts, 0) == 1; }
void GameSettings::InfiniteDarts(bool on) { settingsStore().setInt(kDarts, on ? 1 : 0); }

int GameSettings::AssistMask() {
  return (GameSpeedPercent() < kFullVolume ? kAssistSpeed : 0) | (InfiniteLives() ? kAssistLives : 0) |
         (Invincible() ? kAssistInvincible : 0) | (InfiniteDarts() ? kAssistDarts : 0);
}

float GameSettings::BestTime(int level) {
  const float t = settingsStore().getFloat(bestKey(level), 0.0f);
  return std::isfinite(t) && t > 0 ? t : 0.0f;
}

bool GameSettings::OfferBestTime(int level, float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return false;
  const float best = BestTime(level);
  if (best > 0 && best <= seconds) return false;
  settingsStore().setFloat(bestKey(level), seconds);
  return true;
}

std::string GameSettings::FormatTime(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return "";
  const long tenths = std::lround(static_cast<double>(seconds) * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

std::string GameSettings::KeyBinding(std::string_view action, std::string_view fallback) {
  return settingsStore().getString(keyKey(action), fallback);
}
void GameSettings::SetKeyBinding(std::string_view action, std::string_view key) {
  settingsStore().setString(keyKey(action), key);
  ++revision;
}
std::string GameSettings::PadBinding(std::string_view action, std::string_view fallback) {
  return settingsStore().getString(padKey(action), fallback);
}
void GameSettings::SetPadBinding(std::string_view action, std::string_view button) {
  settingsStore().setString(padKey(action), button);
  ++revision;
}
void GameSettings::ResetBindings() {
  for (std::string_view a : kActions) {
    settingsStore().deleteKey(keyKey(a));
    settingsStore().deleteKey(padKey(a));
  }
  ++revision;
}
int GameSettings::BindingsRevision() { return revision; }

void GameSettings::EraseProgress() {
  // Each key keeps its kind: numbers as numbers, key names as texts.
  struct Kept {
    std::string key;
    bool text;
    int number;
    std::string name;
  };
  std::vector<Kept> kept;
  for (const std::string& key : settingKeys()) {
    if (!settingsStore().hasKey(key)) continue;
    const bool text = key.rfind("KeyBind", 0) == 0 || key.rfind("PadBind", 0) == 0;
    kept.push_back({key, text, text ? 0 : settingsStore().getInt(key, 0), text ? settingsStore().getString(key, "") : ""});
  }
  settingsStore().deleteAll();
  for (const Kept& k : kept) {
    if (k.text)
      settingsStore().setString(k.key, k.name);
    else
      settingsStore().setInt(k.key, k.number);
  }
  ++revision;
}
