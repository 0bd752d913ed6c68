#pragma once

// Registers the camera subsystem's component classes that data files may name.
void registerCameraComponents();
