#pragma once
// A looping music track: instruments with sound parameters, patterns of notes per instrument and
// the order the patterns play in. Rendered as one loop whose end runs seamlessly into its start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sfxgen/SfxParams.h"

namespace sfxgen {

struct Instrument {
  std::string name;
  SfxParams sound;  // its frequency is the pitch of the note "x"
  // Fraction of a note's length that is held before the decay; 0 keeps the sound's own sustain
  // whatever the note length (drums, plucks).
  double gate = 0;
};

struct Note {
  int step = 0;         // first step of the note, counted from the start of the song
  int lengthSteps = 1;  // the step itself plus the holds ("-") after it
  double frequency = 0;
  int instrument = 0;   // index into MusicTrack::instruments
};

struct MusicTrack {
  double tempo = 120;    // beats per minute
  int stepsPerBeat = 4;  // pattern steps in one beat
  double volume = 1;     // of the whole mix
  int totalSteps = 0;    // the loop length in steps
  std::vector<Instrument> instruments;
  std::vector<Note> notes;

  double stepSeconds() const { return 60.0 / (tempo * stepsPerBeat); }
};

// One step of a pattern line.
struct Step {
  enum class Kind { Rest, Hold, Play } kind = Kind::Rest;
  std::vector<double> frequencies;  // Play: one per chord note; a negative value means "x"
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb2"; none for anything else.
std::optional<double> noteFrequency(std::string_view name);

// Splits a pattern line into steps: notes, chords joined by "+", "x" (the instrument's own pitch),
// "." (rest) and "-" (hold the note before); "|" only separates bars for the reader.
// Throws ParamError naming `where` and the step for any other token.
std::vector<Step> parsePatternLine(std::string_view line, const std::string& where);

// Reads a whole track; throws ParamError naming `where` and the key for bad data.
MusicTrack readMusicTrack(const nlohmann::json& document, const std::string& where);

// The loop: exactly totalSteps steps long; the tails of notes that ring past the end are added
// to the start, so playing it on repeat has no seam.
std::vector<float> renderMusic(const MusicTrack& track);

}  // namespace sfxgen
