#pragma once
// Renders one sound from its parameters into mono float samples in -1..1 at 44100 Hz.
#include <vector>

#include "sfxgen/SfxParams.h"

namespace sfxgen {

constexpr int kSampleRate = 44100;

// The whole sound: attack + sustain + decay, or less when the frequency slides below
// frequencyMin. Same parameters (seed included), same samples.
std::vector<float> renderSfx(const SfxParams& params);

}  // namespace sfxgen
