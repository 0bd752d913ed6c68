#pragma once
// The silent audio backend: the service's own clock and nothing else. Used for tests, headless
// runs, `--mute`, and whenever the sound device cannot be opened; positions, lengths, looping and
// one-shot counts behave exactly as with the mixer.
#include "host/audio/AudioService.h"

namespace host {

class HeadlessAudio final : public AudioService {
 public:
  HeadlessAudio() = default;
  std::string_view backendName() const override { return "headless"; }
};

}  // namespace host
