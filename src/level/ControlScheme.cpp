#include "level/ControlScheme.h"

#include <array>

#include "host/components/Keyboard.h"
#include "host/core/Engine.h"
#include "player/TouchControls.h"

namespace level {

namespace {
// The gamepad's buttons as the input names them.
constexpr std::array<const char*, 14> kPadButtons = {
    "Pad A",     "Pad B",    "Pad X",             "Pad Y",              "Pad Left",         "Pad Right",
    "Pad Up",    "Pad Down", "Pad Start",         "Pad Back",           "Pad Left Shoulder", "Pad Right Shoulder",
    "Pad Left Trigger", "Pad Right Trigger"};
Controls lastKeys = Controls::Keyboard;
}  // namespace

Controls ControlsInUse() {
  static host::Ref<TouchControls> touch;
  if (!touch) touch = host::Engine::instance().findObjectOfType<TouchControls>();
  if (TouchControls* t = touch.get(); t && t->shown()) return Controls::Touch;
  host::Input& input = host::Keyboard::state();
  if (input.anyKeyPressed()) {
    lastKeys = Controls::Keyboard;
    for (const char* pad : kPadButtons)
      if (input.pressed(pad)) lastKeys = Controls::Gamepad;
  }
  return lastKeys;
}

}  // namespace level
