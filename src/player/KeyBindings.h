#pragma once
// Which keys do what in a level. Each action has its assigned key, taken from the persistent
// tuning object (DefaultValue) when one runs, else from the level's DefaultValueKeyboard, else
// the shipped assignment, with what the player rebound in Options over it (flow/KeyTable); beside
// it the fixed alternatives always work: the arrow keys for running, dropping and jumping, the
// d-pad, and each action's gamepad button (see README, "Gamepad").
//
// Ids are interned once and looked up again only when the input state or the assignment's owner
// changes, so asking per frame allocates nothing.
#include <array>

#include "host/core/GameObject.h"
#include "host/input/Input.h"

class DefaultValue;
class DefaultValueKeyboard;

class KeyBindings {
 public:
  enum Action { MoveLeft, MoveRight, MoveDown, Jump, Melee, NormalBullet, PowerBullet, God, Pause, Dogge, kActions };
  enum class Source { DefaultValue, DefaultValueKeyboard, Shipped };

  // Looks the keys up again if the assignment's owner or the input state changed.
  void refresh();

  // The assigned key or any of its alternatives.
  bool held(Action a) const;
  bool pressed(Action a) const;
  bool released(Action a) const;

  Source source() const { return source_; }
  // The assigned key's id (kUnknownKey when the assignment leaves the action without a key).
  host::KeyId assigned(Action a) const { return keys_[a][0]; }

 private:
  static constexpr int kKeysPerAction = 4;  // the assigned key, two fixed ones, the gamepad button
  std::array<std::array<host::KeyId, kKeysPerAction>, kActions> keys_{};
  const host::Input* state_ = nullptr;
  host::Ref<DefaultValue> tuning_;
  host::Ref<DefaultValueKeyboard> level_;
  int revision_ = -1;
  bool resolved_ = false;
  Source source_ = Source::Shipped;
};
