#pragma once
// The parameters of one synthesised sound, in physical units (seconds, Hz, octaves per second),
// and their reader from JSON. Every key is optional; a missing key keeps the default below.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sfxgen {

// Bad parameter data: the message names the file and the key.
class ParamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ParamError naming the file or place, the key and what is wrong with it.
[[noreturn]] void failKey(const std::string& where, const std::string& key, const std::string& what);

enum class Wave { Square, Sawtooth, Sine, Noise, Triangle };

struct SfxParams {
  Wave wave = Wave::Square;
  std::uint32_t seed = 1;         // noise generator seed: same seed, same sound
  double duty = 0.5;              // square: fraction of the period spent high
  double dutySweep = 0;           // change of duty per second
  double attack = 0;              // seconds from silence to full volume
  double sustain = 0.1;           // seconds held
  double sustainPunch = 0;        // extra loudness at the start of the sustain (0..1)
  double decay = 0.2;             // seconds from the sustain level to silence
  double frequency = 440;         // Hz at the start
  double frequencyMin = 0;        // Hz; a slide below this ends the sound (0: never)
  double slide = 0;               // octaves per second
  double deltaSlide = 0;          // octaves per second, per second
  double vibratoDepth = 0;        // semitones
  double vibratoSpeed = 0;        // Hz
  double arpeggioMultiplier = 1;  // frequency factor applied once at arpeggioTime
  double arpeggioTime = 0;        // seconds after the start (or repeat); 0: no arpeggio
  double repeatSpeed = 0;         // seconds between restarts of the pitch settings; 0: none
  double phaserOffset = 0;        // milliseconds of delay mixed back in
  double phaserSweep = 0;         // change of the phaser delay, milliseconds per second
  double lowPassCutoff = 22050;   // Hz; 22050 lets everything through
  double lowPassSweep = 0;        // octaves per second
  double lowPassResonance = 0;    // 0..0.99
  double highPassCutoff = 0;      // Hz; 0 keeps everything
  double highPassSweep = 0;       // octaves per second
  double volume = 0.5;            // master volume 0..1

  double lengthSeconds() const { return attack + sustain + decay; }
};

// Reads `object` into `params` (keys absent from it keep their current value). `where` names the
// source for messages, e.g. "jump.json" or "level1.json: instruments.lead". Throws ParamError on an
// unknown key, a value of the wrong type or out of its range, or a sound with no length.
void readSfxParams(const nlohmann::json& object, const std::string& where, SfxParams& params);

// Reads and parses a JSON file; throws ParamError naming the file when it is missing or broken.
nlohmann::json loadJsonFile(const std::string& path);

// Just the file name of a path, used to keep messages short.
std::string fileLabel(const std::string& path);

}  // namespace sfxgen
