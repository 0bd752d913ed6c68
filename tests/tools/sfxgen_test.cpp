// The sound synthesiser: parameter checking, what each group of parameters does to the samples,
// and the WAV encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sfxgen/SfxParams.h"
#include "sfxgen/SfxSynth.h"
#include "sfxgen/Wav.h"

using namespace sfxgen;
using nlohmann::json;

namespace {

// Starts from a default SfxParams and overlays the keys of j, so each test names only what it
// changes. A ParamError from readSfxParams passes through to the caller, and the fixed name
// "test.json" is what the error messages are expected to quote.
SfxParams paramsFrom(const json& j) {
  SfxParams p;
  readSfxParams(j, "test.json", p);
  return p;
}

// Turns acceptance into the text "no error", which contains none of the expected fragments, so
// input that is wrongly accepted fails the comparison instead of passing unnoticed.
std::string errorFor(const json& j) {
  try {
    paramsFrom(j);
  } catch (const ParamError& e) {
    return e.what();
  }
  return "no error";
}

// Rising zero crossings per second over [from, to) seconds: the pitch of a simple wave.
double pitchBetween(const std::vector<float>& s, double from, double to) {
  auto a = static_cast<std::size_t>(from * kSampleRate), b = static_cast<std::size_t>(to * kSampleRate);
  int crossings = 0;
  // Starting at a + 1 keeps s[i - 1] inside the window. A sample of exactly 0 counts as risen, so
  // a crossing through 0 is counted once. A sound shorter than the window is still divided by the
  // full window, which lowers the result.
  for (std::size_t i = a + 1; i < b && i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / (to - from);
}

// An empty vector gives 0 / 0, which is NaN; comparisons with NaN are false, so a test that
// compares this level fails rather than passes on a sound without samples.
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / double(s.size()));
}

// Gives 0 for an empty vector. A NaN sample leaves p as it was, because std::max keeps its first
// argument when the comparison is false, so finiteness has to be checked separately.
double peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

}  // namespace

TEST(SfxParams, BadValuesNameTheFileAndKey) {
  struct Case {
    json input;
    const char* expected;
  };
  // Each expected text is a fragment of the message. Some include the file name, the rest begin at
  // the key. The last three cases are not about one bad value: two keys that contradict each
  // other, an envelope of zero length and a document that is not an object.
  const Case cases[] = {
      {{{"dutty", 0.3}}, "test.json: key \"dutty\": unknown key"},
      {{{"frequency", 50000}}, "test.json: key \"frequency\": 50000 is out of range [10, 20000]"},
      {{{"decay", -1}}, "key \"decay\": -1 is out of range"},
      {{{"volume", "loud"}}, "key \"volume\": expected a number"},
      {{{"wave", "pulse"}}, "key \"wave\": \"pulse\" is not a wave"},
      {{{"wave", 3}}, "key \"wave\": expected a string"},
      {{{"seed", 1.5}}, "key \"seed\": expected a whole number"},
      {{{"seed", -2}}, "key \"seed\": expected a whole number"},
      {{{"comment", 7}}, "key \"comment\": expected a string"},
      {{{"frequency", 200}, {"frequencyMin", 300}}, "key \"frequencyMin\": must be below"},
      {{{"attack", 0}, {"sustain", 0}, {"decay", 0}}, "the sound has no length"},
      {json::array(), "test.json: expected an object"},
  };
  for (const auto& c : cases)
    EXPECT_NE(errorFor(c.input).find(c.expected), std::string::npos)
        << c.input.dump() << " gave: " << errorFor(c.input);
}

TEST(SfxParams, KeysOverrideDefaultsAndOthersStay) {
  auto p = paramsFrom({{"wave", "noise"}, {"decay", 0.5}, {"seed", 7}, {"comment", "ok"}});
  EXPECT_EQ(p.wave, Wave::Noise);
  EXPECT_EQ(p.decay, 0.5);
  EXPECT_EQ(p.seed, 7u);
  // Compared with a fresh SfxParams rather than a number, so changing the default does not break
  // the test.
  EXPECT_EQ(p.sustain, SfxParams{}.sustain);
}

TEST(SfxParams, FilesThatCannotBeReadAreNamed) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto broken = (dir / "sfxgen_broken.json").string();
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the
  // loader sees the whole truncated text.
  std::ofstream(broken) << "{ \"wave\": ";
  try {
    loadJsonFile(broken);
    FAIL() << "broken JSON accepted";
  } catch (const ParamError& e) {
    EXPECT_NE(std::string(e.what()).find("sfxgen_broken.json: not valid JSON"), std::string::npos);
  }
  std::filesystem::remove(broken);
  // A missing file raises the same exception type as malformed JSON, so a caller needs one handler
  // for both.
  EXPECT_THROW(loadJsonFile((dir / "sfxgen_missing.json").string()), ParamError);
}

TEST(SfxSynth, LengthIsTheEnvelopeAndPitchIsTheFrequency) {
  auto s = renderSfx(paramsFrom({{"wave", "sine"}, {"frequency", 440}, {"attack", 0.1},
                                 {"sustain", 0.3}, {"decay", 0.1}, {"volume", 0.8}}));
  // Attack, sustain and decay add up: 0.1 + 0.3 + 0.1 = 0.5 s of samples.
  EXPECT_EQ(s.size(), std::size_t(0.5 * kSampleRate));
  // The window is the sustain alone. It holds about 132 crossings, and one more or less moves the
  // result by 1 / 0.3 = 3.3 Hz, inside the tolerance of 5.
  EXPECT_NEAR(pitchBetween(s, 0.1, 0.4), 440, 5);
  EXPECT_NEAR(peak(s), 0.8, 0.02);
  EXPECT_LT(std::fabs(s.front()), 0.01f);  // the attack starts from silence
  EXPECT_LT(std::fabs(s.back()), 0.01f);   // and the decay ends in it
}

TEST(SfxSynth, EveryWaveHasItsPitch) {
  for (const char* wave : {"square", "sawtooth", "sine", "triangle"}) {
    auto s = renderSfx(paramsFrom({{"wave", wave}, {"frequency", 300}, {"sustain", 0.5}, {"decay", 0}}));
    // Half a second at 300 Hz is 150 crossings, each worth 2 Hz, so a miscount at either edge of
    // the window stays within 6.
    EXPECT_NEAR(pitchBetween(s, 0, 0.5), 300, 6) << wave;
  }
}

TEST(SfxSynth, NoiseDependsOnlyOnTheSeed) {
  const json noise = {{"wave", "noise"}, {"frequency", 2000}, {"seed", 11}};
  // The vectors must match sample for sample, so any state carried over from one render to the
  // next would fail here.
  EXPECT_EQ(renderSfx(paramsFrom(noise)), renderSfx(paramsFrom(noise)));
  json other = noise;
  other["seed"] = 12;
  EXPECT_NE(renderSfx(paramsFrom(noise)), renderSfx(paramsFrom(other)));
  EXPECT_GT(rms(renderSfx(paramsFrom(noise))), 0.05);
}

TEST(SfxSynth, SlideArpeggioAndRepeatShapeThePitch) {
  // One octave per second up: twice the pitch after a second.
  auto up = renderSfx(paramsFrom({{"wave", "sine"}, {"frequency", 200}, {"slide", 1},
                                  {"sustain", 1.2}, {"decay", 0}}));
  // Averaged over its window the start is near 200 * 2^0.05 = 207 Hz and the later window near 400
  // Hz, a ratio of about 1.93. The tolerance covers that and the 10 Hz step of a 0.1 s window.
  EXPECT_NEAR(pitchBetween(up, 0.95, 1.05) / pitchBetween(up, 0, 0.1), 2.0, 0.15);

  auto arp = renderSfx(paramsFrom({{"wave", "sine"}, {"frequency", 300}, {"arpeggioMultiplier", 1.5},
                                   {"arpeggioTime", 0.2}, {"sustain", 0.4}, {"decay", 0}}));
  EXPECT_NEAR(pitchBetween(arp, 0, 0.2), 300, 10);
  // From 0.2 s on the pitch is 300 * 1.5 = 450 Hz. One crossing in 0.2 s is worth 5 Hz.
  EXPECT_NEAR(pitchBetween(arp, 0.2, 0.4), 450, 10);

  // A repeat restarts slide and arpeggio: the second period sounds like the first.
  auto rep = renderSfx(paramsFrom({{"wave", "sine"}, {"frequency", 300}, {"slide", 2},
                                   {"repeatSpeed", 0.25}, {"sustain", 0.5}, {"decay", 0}}));
  EXPECT_NEAR(pitchBetween(rep, 0.25, 0.35), pitchBetween(rep, 0, 0.1), 15);
  // Shows that the slide still runs within a period: around 0.2 s it has reached 300 * 2^0.4 = 396
  // Hz against about 322 Hz near the start, a ratio of 1.23. Without this check a repeat that
  // cancelled the slide would pass.
  EXPECT_GT(pitchBetween(rep, 0.15, 0.25), pitchBetween(rep, 0, 0.1) * 1.15);
}

TEST(SfxSynth, FallingBelowTheMinimumFrequencyEndsTheSound) {
  // 800 Hz falling 4 octaves a second passes 100 Hz after 0.75 s, well before the envelope ends.
  auto s = renderSfx(paramsFrom({{"wave", "square"}, {"frequency", 800}, {"slide", -4},
                                 {"frequencyMin", 100}, {"sustain", 2}, {"decay", 0}}));
  // The vector itself ends early; it is not padded with silence up to the 2 s of the envelope.
  EXPECT_NEAR(s.size() / double(kSampleRate), 0.75, 0.02);
  EXPECT_LT(std::fabs(s.back()), 0.05f);  // faded, not cut on a click
}

TEST(SfxSynth, FiltersRemoveTheirSideOfTheSpectrum) {
  const json bright = {{"wave", "square"}, {"frequency", 3000}, {"sustain", 0.3}, {"decay", 0}};
  json dark = bright;
  // The cutoff lies below the 3000 Hz fundamental, so the whole square wave is attenuated and not
  // just its harmonics.
  dark["lowPassCutoff"] = 500;
  EXPECT_LT(rms(renderSfx(paramsFrom(dark))), 0.3 * rms(renderSfx(paramsFrom(bright))));

  const json low = {{"wave", "sine"}, {"frequency", 100}, {"sustain", 0.3}, {"decay", 0}};
  json thin = low;
  thin["highPassCutoff"] = 3000;
  EXPECT_LT(rms(renderSfx(paramsFrom(thin))), 0.1 * rms(renderSfx(paramsFrom(low))));

  // A sweep opens the low-pass over time: the end is brighter than the start.
  json sweep = dark;
  sweep["lowPassCutoff"] = 200;
  sweep["lowPassSweep"] = 12;
  auto s = renderSfx(paramsFrom(sweep));
  // Both slices take 2000 samples, so the sound must be at least that long or the iterators leave
  // the vector.
  std::vector<float> head(s.begin(), s.begin() + 2000), tail(s.end() - 2000, s.end());
  EXPECT_GT(rms(tail), 3 * rms(head));
}

TEST(SfxSynth, EverythingAtOnceStaysFiniteAndBounded) {
  auto s = renderSfx(paramsFrom({{"wave", "noise"}, {"duty", 0.2}, {"dutySweep", 2},
                                 {"sustainPunch", 1}, {"slide", 3}, {"deltaSlide", -20},
                                 {"vibratoDepth", 2}, {"vibratoSpeed", 8}, {"repeatSpeed", 0.1},
                                 {"arpeggioTime", 0.05}, {"arpeggioMultiplier", 2},
                                 {"phaserOffset", 3}, {"phaserSweep", 40}, {"lowPassCutoff", 4000},
                                 {"lowPassSweep", -2}, {"lowPassResonance", 0.5},
                                 {"highPassCutoff", 100}, {"highPassSweep", 1}, {"volume", 1}}));
  ASSERT_FALSE(s.empty());
  // Has to come before the peak check, since peak() skips NaN samples.
  for (float v : s) ASSERT_TRUE(std::isfinite(v));
  // The bound is above the volume of 1, so some overshoot from the combined effects is accepted;
  // encodeWav clamps samples beyond full scale.
  EXPECT_LT(peak(s), 2.0);
  // Silence would satisfy both checks above.
  EXPECT_GT(rms(s), 0.01);
}

TEST(Wav, HeaderDescribes16BitMonoPcm) {
  const auto bytes = encodeWav({0.0f, 1.0f, -1.0f, 2.0f}, 44100);
  // A header of 44 bytes and four samples of two bytes. It is an ASSERT because the readers below
  // index up to byte 51 without checking.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  // WAV fields are little-endian: the low byte comes first.
  auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the 8 bytes of its own tag and size field: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 36 + 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);      // PCM
  EXPECT_EQ(u16(22), 1);      // mono
  EXPECT_EQ(u32(24), 44100);  // rate
  EXPECT_EQ(u16(34), 16);     // bits
  EXPECT_EQ(u32(40), 8);      // data bytes
  // Sample i starts at byte 44 + 2 * i, so 46 holds the 1.0. The cast restores the sign: -32767 is
  // read by u16 as 32769.
  EXPECT_EQ(static_cast<std::int16_t>(u16(46)), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(u16(48)), -32767);
  EXPECT_EQ(static_cast<std::int16_t>(u16(50)), 32767);  // clamped, not wrapped
}
