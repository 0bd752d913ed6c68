#pragma once
// The table of which key and which gamepad button do each action of a level: the assignment
// (the tuning object's keys, else the shipped ones), what the player rebound in Options, and the
// fixed alternatives that always work (the arrows; the d-pad for running and dropping).
#include <array>
#include <string>
#include <string_view>

namespace keys {

enum Action { MoveLeft, MoveRight, MoveDown, Jump, Melee, NormalBullet, PowerBullet, God, Pause, Dogge, kActions };

// The action as players read it ("Jump", "Dart").
std::string_view Label(int action);

// The key before any rebinding: the tuning object's when one runs, else the shipped one.
std::string DefaultKey(int action);
// The gamepad button before any rebinding; "" for the running and dropping actions (the d-pad).
std::string_view DefaultPad(int action);
// Keys no rebinding can take: the arrows and the d-pad, and the right trigger for the dash.
std::array<std::string_view, 2> FixedKeys(int action);

// What plays now: the rebound key or button, else the default.
std::string AssignedKey(int action);
std::string AssignedPad(int action);
bool PadRebindable(int action);

// The action that already uses `key` (assigned or fixed, keys and buttons alike), other than
// `except`; -1 when it is free. Names compare without regard to case.
int UsedBy(std::string_view key, int except);

// "<key> is already used for <action>", or "" when the key may be bound to `action`.
std::string Refusal(std::string_view key, int action);

}  // namespace keys
