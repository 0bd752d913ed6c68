#pragma once

// Registers the ads subsystem's component classes that data files may name.
void registerAdsComponents();
