#pragma once

// Registers the player subsystem's component classes that data files may name.
void registerPlayerComponents();
// Adds the player's --trace columns x,y,vx,vy,grounded,facing, … and riding (1 in a frame in which
// a moving platform carried the player) (empty cells without a player).
void registerPlayerTraceColumns();
