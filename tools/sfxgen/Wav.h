#pragma once
// Writes 16-bit mono PCM WAV files, the format the game's mixer loads, with the game's own WAV
// writer (src/host/audio/WavFile).
#include <string>
#include <vector>

namespace sfxgen {

// Samples in -1..1 (clamped), at `sampleRate`. Writes to a temporary file beside `path` and
// renames it, so a failed run never leaves a half-written file that looks up to date.
// Throws std::runtime_error naming the path when the file cannot be written.
void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// The bytes of such a file, for tests and for writeWav.
std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace sfxgen
