#pragma once
#include <string>
#include <vector>

// Registers the enemy subsystem's component classes that data files may name.
void registerEnemiesComponents();
// Adds the enemy subsystem's --trace columns: enemies, enemyProjectiles, and for each watched
// object NAME.x, NAME.y, NAME.health and NAME.state.
void registerEnemiesTraceColumns();
// The objects of the level, by name, that --watch asks to follow; set before the trace columns.
void setWatchedObjects(std::vector<std::string> names);
