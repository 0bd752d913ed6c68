#pragma once

// Registers the game-flow component classes that data files may name.
void registerFlowComponents();

// Adds the trace column "state" (the game state as its integer) for --trace; the program calls it
// once at start-up, after the player's columns.
void registerFlowTraceColumns();

// Takes the level chosen on the command line (--level N) as the level being played, unless a
// level was already chosen in this run. The level builder calls it too, so calling it at start-up
// is optional.
void applyFlowLaunchOptions();
