#pragma once

// Registers the combat subsystem's component classes that data files may name.
void registerCombatComponents();
// Adds the combat subsystem's --trace columns.
void registerCombatTraceColumns();
