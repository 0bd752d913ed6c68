#pragma once

// Registers the camera subsystem's component classes that data files may name.
void registerCameraComponents();
// Adds the camera's --trace columns.
void registerCameraTraceColumns();
