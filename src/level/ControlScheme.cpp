#include "level/ControlScheme.h"

#include <array>

#include "host/components/Keyboard.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "player/TouchControls.h"

namespace level {

namespace {
// The gamepad's buttons as the input names them.
constexpr std::array<const char*, 14> kPadButtons = {
    "Pad A",     "Pad B",    "Pad X",             "Pad Y",              "Pad Left",         "Pad Right",
    "Pad Up",    "Pad Down", "Pad Start",         "Pad Back",           "Pad Left Shoulder", "Pad Right Shoulder",
    "Pad Left Trigger", "Pad Right Trigger"};
Controls lastKeys = Controls::Keyboard;
// A scene without touch controls is looked at again only this often, not every frame.
constexpr double kLookAgain = 1.0;  // seconds
}  // namespace

Controls ControlsInUse() {
  static host::Ref<TouchControls> touch;
  static double lookedAt = -kLookAgain;
  const double now = host::Time::unscaledTime();
  // (A clock that went back is a new world: look at once.)
  if (!touch && (now - lookedAt >= kLookAgain || now < lookedAt)) {
    lookedAt = now;
    touch = host::Engine::instance().findObjectOfType<TouchControls>();
  }
  if (TouchControls* t = touch.get(); t && t->shown()) return Controls::Touch;
  host::Input& input = host::Keyboard::state();
  if (input.anyKeyPressed()) {
    lastKeys = Controls::Keyboard;
    for (const char* pad : kPadButtons)
      if (input.pressed(pad)) lastKeys = Controls::Gamepad;
  }
  return lastKeys;
}

void ResetControlsInUse() { lastKeys = Controls::Keyboard; }

}  // namespace level
