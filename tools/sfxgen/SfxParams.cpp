/*
 * Turns JSON text into checked sound parameters. Reading an object takes one pass over its keys:
 * wave, seed and comment have their own branches, and any other key must match a row of the
 * numeric table, which supplies both the target field and its limits. Checks that involve several
 * fields wait until the pass is over, because they need the final mix of new and kept values.
 * Rejected data leaves as a ParamError that starts with the caller's label for the source.
 */
#include "sfxgen/SfxParams.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sfxgen {
namespace {

struct NumberKey {
  const char* name;
  // Pointer to member, so one loop can store into whichever field the matched row names. Both
  // limits are inclusive.
  double SfxParams::*field;
  double min, max;
};

// One row per numeric key: the ranges keep every sound stable and audible, and catch typos such
// as a frequency written in kHz.
constexpr std::array<NumberKey, 23> kNumberKeys{{
    {"duty", &SfxParams::duty, 0.01, 0.99},
    {"dutySweep", &SfxParams::dutySweep, -10, 10},
    {"attack", &SfxParams::attack, 0, 10},
    {"sustain", &SfxParams::sustain, 0, 10},
    {"sustainPunch", &SfxParams::sustainPunch, 0, 1},
    {"decay", &SfxParams::decay, 0, 10},
    {"frequency", &SfxParams::frequency, 10, 20000},
    {"frequencyMin", &SfxParams::frequencyMin, 0, 20000},
    {"slide", &SfxParams::slide, -50, 50},
    {"deltaSlide", &SfxParams::deltaSlide, -500, 500},
    {"vibratoDepth", &SfxParams::vibratoDepth, 0, 12},
    {"vibratoSpeed", &SfxParams::vibratoSpeed, 0, 100},
    {"arpeggioMultiplier", &SfxParams::arpeggioMultiplier, 0.05, 20},
    {"arpeggioTime", &SfxParams::arpeggioTime, 0, 10},
    {"repeatSpeed", &SfxParams::repeatSpeed, 0, 10},
    {"phaserOffset", &SfxParams::phaserOffset, 0, 20},
    {"phaserSweep", &SfxParams::phaserSweep, -1000, 1000},
    {"lowPassCutoff", &SfxParams::lowPassCutoff, 10, 22050},
    {"lowPassSweep", &SfxParams::lowPassSweep, -50, 50},
    {"lowPassResonance", &SfxParams::lowPassResonance, 0, 0.99},
    {"highPassCutoff", &SfxParams::highPassCutoff, 0, 22050},
    {"highPassSweep", &SfxParams::highPassSweep, -50, 50},
    {"volume", &SfxParams::volume, 0, 1},
}};

struct WaveName {
  const char* name;
  Wave wave;
};
constexpr std::array<WaveName, 5> kWaves{{{"square", Wave::Square},
                                          {"sawtooth", Wave::Sawtooth},
                                          {"sine", Wave::Sine},
                                          {"noise", Wave::Noise},
                                          {"triangle", Wave::Triangle}}};

// Default stream formatting drops trailing zeros, so messages show 0.05 or 22050 rather than
// 0.050000.
std::string formatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}


Wave readWave(const nlohmann::json& value, const std::string& where) {
  if (!value.is_string()) failKey(where, "wave", "expected a string");
  const auto& text = value.get_ref<const std::string&>();
  for (const auto& w : kWaves)
    if (text == w.name) return w.wave;
  // failKey is [[noreturn]], which is why no return has to follow the loop.
  failKey(where, "wave", "\"" + text + "\" is not a wave (square, sawtooth, sine, noise, triangle)");
}

}  // namespace

// Fields are stored as they are read, so after a throw `params` may already hold part of the
// object.
void readSfxParams(const nlohmann::json& object, const std::string& where, SfxParams& params) {
  if (!object.is_object()) throw ParamError(where + ": expected an object of sound parameters");
  for (const auto& [key, value] : object.items()) {
    if (key == "comment") {
      // Free text for the designer; it must still be text so a misplaced value is noticed.
      if (!value.is_string()) failKey(where, key, "expected a string");
      continue;
    }
    if (key == "wave") {
      params.wave = readWave(value, where);
      continue;
    }
    if (key == "seed") {
      // The type test comes first because get() on a non-number throws the library's own
      // exception, not ParamError. A float such as 1.0 is refused too. Integers beyond the signed
      // 64-bit range convert to negative values and fail the < 0 test.
      if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
          value.get<std::int64_t>() > 0xFFFFFFFFll)
        failKey(where, key, "expected a whole number from 0 to 4294967295");
      params.seed = static_cast<std::uint32_t>(value.get<std::int64_t>());
      continue;
    }
    const NumberKey* row = nullptr;
    for (const auto& k : kNumberKeys)
      if (key == k.name) row = &k;
    if (!row) failKey(where, key, "unknown key");
    if (!value.is_number()) failKey(where, key, "expected a number");
    double v = value.get<double>();
    // NaN compares false against both limits, so it needs the separate finite test.
    if (!std::isfinite(v) || v < row->min || v > row->max)
      failKey(where, key,
           formatNumber(v) + " is out of range [" + formatNumber(row->min) + ", " +
               formatNumber(row->max) + "]");
    params.*(row->field) = v;
  }
  // Compares against the merged frequency: with default parameters, {"frequencyMin": 500} alone
  // fails because frequency is still 440. Zero skips the test, as it turns the limit off.
  if (params.frequencyMin > 0 && params.frequencyMin >= params.frequency)
    failKey(where, "frequencyMin",
         "must be below \"frequency\" (" + formatNumber(params.frequency) +
             "), or the sound would end at once");
  // Each part may be 0 on its own; only the sum matters. From the defaults, both sustain and decay
  // must be set to 0 to get here.
  if (params.lengthSeconds() <= 0)
    throw ParamError(where + ": the sound has no length (attack + sustain + decay is 0)");
}

nlohmann::json loadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ParamError(fileLabel(path) + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ParamError(fileLabel(path) + ": not valid JSON: " + e.what());
  }
}

std::string fileLabel(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

void failKey(const std::string& where, const std::string& key, const std::string& what) {
  throw ParamError(where + ": key \"" + key + "\": " + what);
}

}  // namespace sfxgen
