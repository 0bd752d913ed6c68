#pragma once
#include "app/Options.h"

namespace app {

// Sets up the engine and its services, starts the first scene and runs the frame loop.
// Returns the process exit code.
int runProgram(const Options& options);

// Registers every component class that data files may name.
void registerGameComponents();
// Adds the game's columns to the --trace file, in a fixed order.
void registerTraceColumns();

}  // namespace app
