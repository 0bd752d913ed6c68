#pragma once
// Reading and writing WAV files: the game's sounds are WAV files made by its own synthesiser.
// Accepted: integer PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits (also in the
// "extensible" header), 1 to 8 channels. Samples are decoded to interleaved 16-bit, which is what
// the mixer plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;             // samples per channel
  std::vector<std::int16_t> samples;   // interleaved; only filled when decoding was asked for
  // The data chunk claimed more bytes than the file holds (a writer that never finished its
  // header); what is there was kept.
  bool truncated = false;

  double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Parses WAV bytes. On failure returns false and puts the reason (without any file name) in `error`.
bool parseWav(const std::uint8_t* bytes, std::size_t size, WavData& out, std::string& error, bool decodeSamples);
bool readWavFile(const std::string& path, WavData& out, std::string& error, bool decodeSamples);

// A 16-bit PCM WAV file image: what the sound synthesiser writes, and what tests make.
std::vector<std::uint8_t> encodeWav16(int sampleRate, int channels, const std::vector<std::int16_t>& samples);
// Writes such a file (making its folder), through a temporary file renamed over `path`, so a
// failed write never leaves a half-written file. False with the reason in `error` on failure.
bool writeWav16(const std::string& path, int sampleRate, int channels, const std::vector<std::int16_t>& samples,
                std::string* error = nullptr);

}  // namespace host
