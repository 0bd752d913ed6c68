#pragma once
// What the game manager, the input and the camera look points ask of the level menus (the
// ui folder's MenuManager), so that they need not include the menus. The menus of the running
// level scene set Instance when they wake.
#include <string_view>

#include "common/InterfaceRef.h"
#include "host/core/Math.h"

class ILevelMenus {
 public:
  virtual ~ILevelMenus() = default;
  static inline InterfaceRef<ILevelMenus> Instance;

  virtual void Pause() = 0;  // toggles pause; only while the level is being played
  virtual void RestartGame() = 0;
  virtual void OpenSaveMe(bool open) = 0;
  virtual void Gamefinish() = 0;
  virtual void GameOver() = 0;
  virtual void TurnController(bool turnOn) = 0;
  virtual void TurnGUI(bool turnOn) = 0;
  virtual void LoadAsynchronously(std::string_view sceneName) = 0;
};

// The floating texts of the level (the ui folder's FloatingTextManager): a short message rising
// from a world point, in the manager's default look. Set when the manager wakes.
class IFloatingTexts {
 public:
  virtual ~IFloatingTexts() = default;
  static inline InterfaceRef<IFloatingTexts> Instance;
  virtual void ShowMessage(std::string_view message, host::Vec2 at) = 0;
};

// A text that floats up from a world point (the ui folder's FloatingText).
class IFloatingText {
 public:
  virtual ~IFloatingText() = default;
  virtual void SetText(std::string_view text, host::Color color, host::Vec2 worldPos) = 0;
};
