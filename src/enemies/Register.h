#pragma once

// Registers the enemy subsystem's component classes that data files may name.
void registerEnemiesComponents();
// Adds the enemy subsystem's --trace columns.
void registerEnemiesTraceColumns();
