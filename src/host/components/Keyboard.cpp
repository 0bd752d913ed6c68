/*
 * Hands out the installed input, or one shared static Input when none is.
 */
#include "host/components/Keyboard.h"

namespace host {
namespace {
Input* g_input = nullptr;
}

Input& Keyboard::state() {
  static Input fallback;
  return g_input ? *g_input : fallback;
}

void Keyboard::install(Input* input) { g_input = input; }

}  // namespace host
