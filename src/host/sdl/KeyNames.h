#pragma once
// The key names the input knows, without SDL's headers: SDL's own key names ("Left", "Space",
// "Left Ctrl", "R", ...) and the gamepad buttons ("Pad A", "Pad Start", "Pad Left Trigger", ...),
// in any case. Input scripts are checked against it.
#include <string_view>

namespace host {

bool isKnownKeyName(std::string_view name);
bool isPadButtonName(std::string_view name);

}  // namespace host
