/*
 * Converts float samples to 16-bit integers and hands them to the host WAV functions as one
 * channel, turning a reported write failure into an exception.
 */
#include "sfxgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "host/audio/WavFile.h"

namespace sfxgen {
namespace {

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  // Clamping first keeps the product within int16_t; 0.5 gives 16383.5, which rounds to 16384.
  for (float s : samples) pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
  return pcm;
}

}  // namespace

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate) {
  return host::encodeWav16(sampleRate, 1, toPcm16(samples));
}

void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::string error;
  if (!host::writeWav16(path, sampleRate, 1, toPcm16(samples), &error)) throw std::runtime_error(path + ": " + error);
}

}  // namespace sfxgen
