#pragma once

// Registers the level objects' component classes that data files may name.
void registerLevelObjectComponents();
// Adds the level objects' --trace columns.
void registerLevelObjectTraceColumns();
