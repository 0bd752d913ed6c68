#include "flow/KeyTable.h"

#include <cctype>

#include "common/KeyAssignment.h"
#include "flow/DefaultValue.h"
#include "flow/GameSettings.h"

namespace keys {
namespace {

constexpr std::array<std::string_view, kActions> kLabels = {
    "Move left", "Move right", "Drop down", "Jump", "Melee", "Dart", "Power dart", "God mode", "Pause", "Dash"};
static_assert(KeyAssignment::kActions == kActions);
// Used when no tuning object runs: the keys the game ships with.
const KeyAssignment kShipped;
constexpr std::array<std::string_view, kActions> kPads = {
    "", "", "", "Pad A", "Pad B", "Pad X", "Pad Y", "Pad Left Shoulder", "Pad Start", "Pad Right Shoulder"};
constexpr std::array<std::array<std::string_view, 2>, kActions> kFixed = {{
    {"Left", "Pad Left"},
    {"Right", "Pad Right"},
    {"Down", "Pad Down"},
    {"Up", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Pad Right Trigger", ""},
}};

bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool valid(int a) { return a >= 0 && a < kActions; }

}  // namespace

std::string_view Label(int action) { return valid(action) ? kLabels[static_cast<size_t>(action)] : ""; }

std::string DefaultKey(int action) {
  if (!valid(action)) return "";
  const KeyAssignment& table = DefaultValue::Instance ? DefaultValue::Instance->keys : kShipped;
  return std::string(table.names()[static_cast<size_t>(action)]);
}

std::string_view DefaultPad(int action) { return valid(action) ? kPads[static_cast<size_t>(action)] : ""; }

std::array<std::string_view, 2> FixedKeys(int action) {
  return valid(action) ? kFixed[static_cast<size_t>(action)] : std::array<std::string_view, 2>{};
}

bool PadRebindable(int action) { return !DefaultPad(action).empty(); }

std::string AssignedKey(int action) {
  if (!valid(action)) return "";
  return GameSettings::KeyBinding(GameSettings::kActions[static_cast<size_t>(action)], DefaultKey(action));
}

std::string AssignedPad(int action) {
  if (!PadRebindable(action)) return "";
  return GameSettings::PadBinding(GameSettings::kActions[static_cast<size_t>(action)], DefaultPad(action));
}

int UsedBy(std::string_view key, int except) {
  for (int a = 0; a < kActions; ++a) {
    if (a == except) continue;
    if (sameKey(key, AssignedKey(a)) || sameKey(key, AssignedPad(a))) return a;
    for (std::string_view f : FixedKeys(a))
      if (sameKey(key, f)) return a;
  }
  // The action's own fixed keys are its already.
  for (std::string_view f : FixedKeys(except))
    if (sameKey(key, f)) return except;
  return -1;
}

std::string Refusal(std::string_view key, int action) {
  const int owner = UsedBy(key, action);
  if (owner < 0) return "";
  return std::string(key) + " is already used for " + std::string(Label(owner));
}

}  // namespace keys
