#include "host/components/Keyboard.h"

#include "host/core/Time.h"

namespace host {
namespace {
Input* g_input = nullptr;
bool g_held = false;
long g_stillFrame = -1;  // the frame whose still input was last brought up to date

// The still input the game reads while held. It starts as a copy of the live one with every
// held key and pointer released, so key ids stay the same and the game sees each hold let go.
Input& still() {
  static Input input;
  return input;
}
}  // namespace

Input& Keyboard::live() {
  static Input fallback;
  return g_input ? *g_input : fallback;
}

Input& Keyboard::state() {
  if (!g_held) return live();
  // From the second held frame on the releases are over: nothing is held or pressed.
  Input& s = still();
  if (g_stillFrame != Time::frameCount()) {
    g_stillFrame = Time::frameCount();
    s.beginFrame();
  }
  return s;
}

void Keyboard::install(Input* input) {
  g_input = input;
  g_held = false;
}

void Keyboard::hold(bool held) {
  if (held == g_held) return;
  g_held = held;
  if (!held) return;
  Input& s = still();
  s = live();
  s.beginFrame();  // this frame's presses are not the game's
  s.releaseAll();
  g_stillFrame = Time::frameCount();
}

bool Keyboard::isHeld() { return g_held; }

}  // namespace host
