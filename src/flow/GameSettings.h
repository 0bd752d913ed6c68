#pragma once
// The player's own settings and records, kept in the preference store beside the progress keys
// of GlobalValue: volumes, full screen, touch controls, rebound keys, assist mode and best times.
// They are the player's, not progress: erasing progress from the main menu keeps them (see
// KeepSettings). Reads never fail (an absent or out-of-range value gives the default); writes go
// straight to the store.
#include <array>
#include <string>
#include <string_view>

class GameSettings {
 public:
  GameSettings() = delete;

  // Music and effects volume, 0..100 % in steps of 10; they scale the channels' own volumes.
  static int MusicPercent();
  static void MusicPercent(int percent);
  static int SoundPercent();
  static void SoundPercent(int percent);
  static float MusicFactor() { return static_cast<float>(MusicPercent()) / 100.0f; }
  static float SoundFactor() { return static_cast<float>(SoundPercent()) / 100.0f; }

  static bool Fullscreen();
  static void Fullscreen(bool on);
  // The touch controls: 1 always shown, 0 shown when the screen is touched.
  static bool TouchControls();
  static void TouchControls(bool always);

  // ---- Assist mode
  static int GameSpeedPercent();  // 50, 60 .. 100
  static void GameSpeedPercent(int percent);
  static float GameSpeed() { return static_cast<float>(GameSpeedPercent()) / 100.0f; }
  static bool InfiniteLives();
  static void InfiniteLives(bool on);
  static bool Invincible();
  static void Invincible(bool on);
  static bool InfiniteDarts();
  static void InfiniteDarts(bool on);
  enum AssistBit { kAssistSpeed = 1, kAssistLives = 2, kAssistInvincible = 4, kAssistDarts = 8 };
  static int AssistMask();  // 0 when no assist is on

  // Best time of a level in game seconds from its start to its finish; 0 when none.
  static float BestTime(int level);
  // Keeps `seconds` when it beats the stored time; false when it does not.
  static bool OfferBestTime(int level, float seconds);
  // "1:07.3" (m:ss.s); "" for no time.
  static std::string FormatTime(float seconds);

  // Rebound keys, one per action of the input mapping: "KeyBind<Action>" and "PadBind<Action>".
  static std::string KeyBinding(std::string_view action, std::string_view fallback);
  static void SetKeyBinding(std::string_view action, std::string_view key);
  static std::string PadBinding(std::string_view action, std::string_view fallback);
  static void SetPadBinding(std::string_view action, std::string_view button);
  static void ResetBindings();

  // Changes with every write of a binding, so the input mapping knows to look its keys up again.
  static int BindingsRevision();

  // Erases the progress and keeps these settings (the main menu's reset).
  static void EraseProgress();

  // The actions of the input mapping, in its order.
  static constexpr std::array<std::string_view, 10> kActions = {
      "MoveLeft", "MoveRight", "MoveDown", "Jump", "Melee", "NormalBullet", "PowerBullet", "God", "Pause", "Dogge"};
};
