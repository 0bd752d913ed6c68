#pragma once

// Registers the player subsystem's component classes that data files may name.
void registerPlayerComponents();
// Adds the player's --trace columns x,y,vx,vy,grounded,facing (empty cells without a player).
void registerPlayerTraceColumns();
