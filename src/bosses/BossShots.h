#pragma once
// The boss's shots as a whole: putting what a shot needs into the spawn pool before the fight,
// counting the shots alive, and switching them all off when the boss's finale begins.
#include "host/core/GameObject.h"

namespace bossshots {

// Pools `copies` of a shot template with what it fires or leaves behind (a stone's puff, a
// tornado's or spread's projectiles, a row's spikes and their blasts). Nothing for a null template.
void Preload(host::GameObject* templ, int copies);

// Stones in flight, projectiles fired by a tornado or spread, spikes hanging or falling, and
// burning flames.
int CountLive();

// Switches off every live boss shot (they go back to the pool).
void SwitchOffAll();

}  // namespace bossshots
