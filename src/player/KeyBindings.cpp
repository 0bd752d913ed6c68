#include "player/KeyBindings.h"

#include <string>
#include <string_view>

#include "flow/DefaultValue.h"
#include "host/components/Keyboard.h"
#include "player/DefaultValueKeyboard.h"

using host::Input;
using host::KeyId;
using host::Keyboard;

namespace {

static_assert(KeyAssignment::kActions == KeyBindings::kActions);

// Used when the scene has neither table: the keys the game ships with.
const KeyAssignment kShipped;

// Fixed alternatives per action: the arrows, then the gamepad.
constexpr std::array<std::array<std::string_view, 2>, KeyBindings::kActions> kAlternatives = {{
    {"Left", "Pad Left"},
    {"Right", "Pad Right"},
    {"Down", "Pad Down"},
    {"Up", "Pad A"},
    {"Pad B", ""},
    {"Pad X", ""},
    {"Pad Y", ""},
    {"Pad Left Shoulder", ""},
    {"Pad Start", ""},
    {"Pad Right Shoulder", "Pad Right Trigger"},
}};

KeyId idOf(std::string_view name) { return name.empty() ? Input::kUnknownKey : Keyboard::id(name); }

}  // namespace

void KeyBindings::refresh() {
  const Input* state = &Keyboard::state();
  DefaultValue* tuning = DefaultValue::Instance.get();
  DefaultValueKeyboard* level = DefaultValueKeyboard::Instance.get();
  if (resolved_ && state == state_ && tuning == tuning_.get() && level == level_.get()) return;
  resolved_ = true;
  state_ = state;
  tuning_ = tuning;
  level_ = level;

  std::array<std::string_view, kActions> names = kShipped.names();
  source_ = Source::Shipped;
  if (tuning) {
    names = tuning->keys.names();
    source_ = Source::DefaultValue;
  } else if (level) {
    names = level->keys.names();
    source_ = Source::DefaultValueKeyboard;
  }
  for (int a = 0; a < kActions; ++a) {
    keys_[a][0] = idOf(names[a]);
    keys_[a][1] = idOf(kAlternatives[a][0]);
    keys_[a][2] = idOf(kAlternatives[a][1]);
  }
}

bool KeyBindings::held(Action a) const {
  if (!resolved_) return false;
  for (KeyId k : keys_[a])
    if (Keyboard::held(k)) return true;
  return false;
}

bool KeyBindings::pressed(Action a) const {
  if (!resolved_) return false;
  for (KeyId k : keys_[a])
    if (Keyboard::pressed(k)) return true;
  return false;
}

bool KeyBindings::released(Action a) const {
  if (!resolved_) return false;
  for (KeyId k : keys_[a])
    if (Keyboard::released(k)) return true;
  return false;
}
