#pragma once

// Registers the bosses subsystem's component classes that data files may name.
void registerBossesComponents();
// Adds the bosses subsystem's --trace columns.
void registerBossesTraceColumns();
// The boss shots alive now: stones in flight, the tornado and spread emitters' projectiles, falling
// spikes and burning flames (the `bossShots` column).
int liveBossShots();
