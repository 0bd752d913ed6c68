#include "player/KeyBindings.h"

#include <string>
#include <string_view>

#include "flow/DefaultValue.h"
#include "flow/GameSettings.h"
#include "flow/KeyTable.h"
#include "host/components/Keyboard.h"
#include "player/DefaultValueKeyboard.h"

using host::Input;
using host::KeyId;
using host::Keyboard;

namespace {

static_assert(KeyAssignment::kActions == KeyBindings::kActions);

KeyId idOf(std::string_view name) { return name.empty() ? Input::kUnknownKey : Keyboard::id(name); }

}  // namespace

void KeyBindings::refresh() {
  const Input* state = &Keyboard::state();
  DefaultValue* tuning = DefaultValue::Instance.get();
  DefaultValueKeyboard* level = DefaultValueKeyboard::Instance.get();
  const int revision = GameSettings::BindingsRevision();
  if (resolved_ && state == state_ && tuning == tuning_.get() && level == level_.get() && revision == revision_) return;
  resolved_ = true;
  state_ = state;
  tuning_ = tuning;
  level_ = level;
  revision_ = revision;

  // The tuning object's keys (or the shipped ones) with the player's rebinding over them; a level
  // of its own keyboard table is played with that table when no tuning object runs.
  source_ = tuning ? Source::DefaultValue : level ? Source::DefaultValueKeyboard : Source::Shipped;
  for (int a = 0; a < kActions; ++a) {
    const auto fixed = keys::FixedKeys(a);
    keys_[a][0] = source_ == Source::DefaultValueKeyboard ? idOf(level->keys.names()[a]) : idOf(keys::AssignedKey(a));
    keys_[a][1] = idOf(fixed[0]);
    keys_[a][2] = idOf(fixed[1]);
    keys_[a][3] = idOf(keys::AssignedPad(a));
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

// One key going up is enough, even with another still down: letting go of A while Left is held
// makes both released and held true, so a caller that must keep running has to test held first, as
// Player::HandleInput does.
bool KeyBindings::released(Action a) const {
  if (!resolved_) return false;
  for (KeyId k : keys_[a])
    if (Keyboard::released(k)) return true;
  return false;
}
