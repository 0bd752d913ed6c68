// Music tracks: note names, pattern lines, reading a track and rendering a seamless loop.
#include <gtest/gtest.h>

#include <cmath>

#include "sfxgen/MusicTrack.h"
#include "sfxgen/SfxSynth.h"

using namespace sfxgen;
using nlohmann::json;

namespace {

std::string musicErrorFor(const json& doc) {
  try {
    readMusicTrack(doc, "song.json");
  } catch (const ParamError& e) {
    return e.what();
  }
  return "no error";
}

json simpleTrack() {
  return {{"tempo", 120},
          {"stepsPerBeat", 2},
          {"instruments",
           {{"lead", {{"wave", "sine"}, {"sustain", 0.05}, {"decay", 0.05}, {"gate", 1}}},
            {"drum", {{"wave", "noise"}, {"frequency", 1000}, {"sustain", 0.0}, {"decay", 0.1}}}}},
          {"patterns",
           {{"A", {{"lead", "C4 - - . | E4+G4 . x ."}, {"drum", "x . . . | x . . ."}}},
            {"B", {{"lead", ". . . . | . . . ."}}}}},
          {"song", {"A", "B", "A"}}};
}

}  // namespace

TEST(Notes, NamesGiveEqualTemperedPitches) {
  EXPECT_DOUBLE_EQ(*noteFrequency("A4"), 440.0);
  EXPECT_NEAR(*noteFrequency("C4"), 261.626, 0.01);
  EXPECT_NEAR(*noteFrequency("A0"), 27.5, 1e-9);
  EXPECT_DOUBLE_EQ(*noteFrequency("C#5"), *noteFrequency("Db5"));
  EXPECT_NEAR(*noteFrequency("B3") * 2, *noteFrequency("B4"), 1e-9);
  for (const char* bad : {"H4", "C", "C#", "c4", "C10", "C4#", ""})
    EXPECT_FALSE(noteFrequency(bad).has_value()) << bad;
}

TEST(Notes, PatternLinesSplitIntoSteps) {
  auto steps = parsePatternLine("C4 - . E4+G4 | x", "t");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, Step::Kind::Play);
  EXPECT_EQ(steps[1].kind, Step::Kind::Hold);
  EXPECT_EQ(steps[2].kind, Step::Kind::Rest);
  EXPECT_EQ(steps[3].frequencies.size(), 2u);
  EXPECT_LT(steps[4].frequencies[0], 0);  // "x": the instrument's own pitch

  struct Case {
    const char* line;
    const char* expected;
  };
  for (const Case& c : {Case{"- C4", "t: step 1: \"-\" holds a note"},
                        Case{"C4 . -", "t: step 3: \"-\" holds a note"},
                        Case{"C4 Q4", "t: step 2: \"Q4\" is not a note"},
                        Case{"C4+", "t: step 1: \"C4+\" is not a note"}}) {
    try {
      parsePatternLine(c.line, "t");
      ADD_FAILURE() << c.line << " accepted";
    } catch (const ParamError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(MusicTrack, SongOrderPlacesNotesAndHoldsLengthenThem) {
  auto track = readMusicTrack(simpleTrack(), "song.json");
  EXPECT_EQ(track.totalSteps, 24);
  // Pattern A twice (steps 0 and 16): lead C4 (3 steps), E4 and G4, x; drum twice.
  ASSERT_EQ(track.notes.size(), 2u * 6u);
  int heldC4 = 0, atSecondA = 0;
  for (const auto& n : track.notes) {
    if (n.lengthSteps == 3) ++heldC4;
    if (n.step >= 16) ++atSecondA;
    if (track.instruments[std::size_t(n.instrument)].name == "drum") {
      EXPECT_DOUBLE_EQ(n.frequency, 1000);  // "x" on the drum
    }
  }
  EXPECT_EQ(heldC4, 2);
  EXPECT_EQ(atSecondA, 6);
}

TEST(MusicTrack, BadDataNamesThePlace) {
  struct Case {
    const char* path;  // JSON pointer to change
    json value;
    const char* expected;
  };
  const Case cases[] = {
      {"/tempi", 100, "song.json: key \"tempi\": unknown key"},
      {"/tempo", 1000, "key \"tempo\": 1000 is out of range"},
      {"/stepsPerBeat", 0, "key \"stepsPerBeat\": expected a whole number"},
      {"/instruments/lead/gate", 2, "instruments.lead: key \"gate\": 2 is out of range"},
      {"/instruments/lead/wobble", 1, "instruments.lead: key \"wobble\": unknown key"},
      {"/patterns/A/drum", "x . .", "patterns.A: line \"lead\" has 8 steps but line \"drum\" has 3"},
      {"/patterns/A/piano", "C4", "patterns.A: \"piano\" is not one of the instruments"},
      {"/patterns/B/lead", "C4 Z", "patterns.B.lead: step 2: \"Z\" is not a note"},
      {"/song/1", "C", "key \"song\": entry 2: \"C\" is not one of the patterns"},
      {"/song", json::array(), "key \"song\": expected a list"},
  };
  for (const auto& c : cases) {
    json doc = simpleTrack();
    doc[json::json_pointer(c.path)] = c.value;
    EXPECT_NE(musicErrorFor(doc).find(c.expected), std::string::npos) << c.path << ": " << musicErrorFor(doc);
  }
  json missing = simpleTrack();
  missing.erase("song");
  EXPECT_NE(musicErrorFor(missing).find("key \"song\": missing"), std::string::npos);
}

TEST(MusicTrack, LoopIsExactAndTailsWrapToTheStart) {
  // One long note on the last step and nothing on the first: the start of the loop can only
  // sound if the tail was carried round.
  json doc = {{"tempo", 120},
              {"stepsPerBeat", 4},
              {"instruments", {{"bell", {{"wave", "sine"}, {"sustain", 0}, {"decay", 0.5}}}}},
              {"patterns", {{"P", {{"bell", ". . . . . . . A4"}}}}},
              {"song", {"P"}}};
  auto track = readMusicTrack(doc, "song.json");
  auto loop = renderMusic(track);
  const std::size_t length = std::size_t(std::llround(8 * 0.125 * kSampleRate));
  ASSERT_EQ(loop.size(), length);

  SfxParams bell = track.instruments[0].sound;
  bell.frequency = 440;
  auto voice = renderSfx(bell);
  const std::size_t start = std::size_t(std::llround(7 * 0.125 * kSampleRate));
  // The voice plays its first 0.125 s at the end of the loop and the rest from the start.
  for (std::size_t k = 0; k < voice.size(); ++k)
    ASSERT_FLOAT_EQ(loop[(start + k) % length], voice[k]) << k;
  EXPECT_GT(std::fabs(loop[100]), 0.0f);
}

TEST(MusicTrack, GateStretchesHeldNotesOnly) {
  json doc = simpleTrack();
  auto track = readMusicTrack(doc, "song.json");
  auto loop = renderMusic(track);
  // With gate 1 the held C4 (3 steps of 0.25 s) sounds until its decay, 0.75 s + 0.05 s.
  const double step = track.stepSeconds();
  auto at = [&](double seconds) { return double(std::fabs(loop[std::size_t(seconds * kSampleRate)])); };
  double loudest = 0;
  for (double t = 0.6; t < 0.7; t += 0.001) loudest = std::max(loudest, at(t));
  EXPECT_GT(loudest, 0.1);
  loudest = 0;
  for (double t = 3 * step + 0.06; t < 4 * step; t += 0.001) loudest = std::max(loudest, at(t));
  EXPECT_LT(loudest, 1e-6);  // the rest after it is silent (the drum's decay ended too)
}
