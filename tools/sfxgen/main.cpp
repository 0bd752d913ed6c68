// rl_sfxgen: turns sound descriptions (JSON) into the WAV files the game plays.
//   rl_sfxgen sfx   <sound.json> <out.wav>   one sound effect
//   rl_sfxgen music <track.json> <out.wav>   a looping music track
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "sfxgen/MusicTrack.h"
#include "sfxgen/SfxParams.h"
#include "sfxgen/SfxSynth.h"
#include "sfxgen/Wav.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: rl_sfxgen sfx <sound.json> <out.wav>\n"
               "       rl_sfxgen music <track.json> <out.wav>\n");
  // Exit code 2 marks a wrong command line, 1 a failure while processing.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name counts, so 4 means mode, input and output.
  if (argc != 4) return usage();
  const std::string mode = argv[1], input = argv[2], output = argv[3];
  if (mode != "sfx" && mode != "music") return usage();
  try {
    const auto document = sfxgen::loadJsonFile(input);
    const std::string where = sfxgen::fileLabel(input);
    std::vector<float> samples;
    if (mode == "sfx") {
      sfxgen::SfxParams params;
      sfxgen::readSfxParams(document, where, params);
      samples = sfxgen::renderSfx(params);
    } else {
      samples = sfxgen::renderMusic(sfxgen::readMusicTrack(document, where));
    }
    std::size_t clipped = 0;
    // Counted before writing because the 16-bit conversion clamps these samples. Exactly 1.0 still
    // fits and is not counted. Clipping only warns: the file is written and the exit code stays 0.
    for (float s : samples) clipped += std::fabs(s) > 1.0f;
    if (clipped > 0)
      std::fprintf(stderr, "rl_sfxgen: warning: %s: %zu samples clipped; lower \"volume\"\n",
                   where.c_str(), clipped);
    // Reached only once reading and rendering have succeeded, so bad input leaves an existing
    // output file as it was.
    sfxgen::writeWav(output, samples, sfxgen::kSampleRate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rl_sfxgen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
