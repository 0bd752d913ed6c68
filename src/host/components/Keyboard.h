#pragma once
// The frame's input state as game code reads it. The program owns one host::Input, feeds it from
// the window (or an input script) at the start of every frame, and installs it here.
#include <string_view>

#include "host/input/Input.h"

namespace host {

struct Keyboard {
  // What the game reads: the installed input, or a still copy of it while held.
  static Input& state();
  static void install(Input* input);  // nullptr: a private empty state (tests, tools)
  // The installed input itself, for what covers the game (a full-screen advertisement).
  static Input& live();
  // While held, the game reads a still input: what was held is let go on the first held frame,
  // then nothing is held, pressed or touched, until the hold ends. Keys held across it read held
  // again afterwards (without a new press).
  static void hold(bool held);
  static bool isHeld();

  static bool held(std::string_view key) { return state().held(key); }
  static bool pressed(std::string_view key) { return state().pressed(key); }
  static bool released(std::string_view key) { return state().released(key); }
  static bool held(KeyId key) { return state().held(key); }
  static bool pressed(KeyId key) { return state().pressed(key); }
  static bool released(KeyId key) { return state().released(key); }
  static KeyId id(std::string_view key) { return live().keyId(key); }
};

}  // namespace host
