#pragma once

// Registers the in-level interface's component classes that data files may name.
void registerGameUiComponents();
// Adds the in-level interface's --trace columns.
void registerGameUiTraceColumns();
