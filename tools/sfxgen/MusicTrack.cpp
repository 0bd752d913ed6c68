/*
 * Turns a JSON description of a looping tune into audio samples. Reading checks the document and
 * flattens it: instruments become indices, pattern lines are parsed into steps, and the song list
 * lays those steps end to end as notes with absolute start steps. Rendering then synthesizes the
 * notes with their instruments' parameters and mixes them into one buffer of loop length. Bad data
 * is refused while reading, and the renderer relies on that: a track built by hand needs valid
 * instrument indices and a tempo and steps per beat above zero.
 */
#include "sfxgen/MusicTrack.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "sfxgen/SfxSynth.h"

namespace sfxgen {
namespace {

// Tested after each song entry, so a huge list stops early, before its notes pile up or the step
// count can overflow.
constexpr int kMaxSteps = 100000;            // far beyond any loop; catches runaway song lists
// This is the tighter limit: at the fastest settings, 400 beats a minute and 16 steps a beat, a
// step lasts 0.009375 s, so 64000 steps already fill it.
constexpr double kMaxLoopSeconds = 600;      // ten minutes

// Stream formatting keeps error texts short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string describe(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A missing key yields the fallback without a range check. Both bounds are inclusive, so a tempo
// of 20 or 400 passes.
double readNumber(const nlohmann::json& doc, const std::string& where, const char* key,
                  double fallback, double min, double max) {
  if (!doc.contains(key)) return fallback;
  const auto& value = doc.at(key);
  if (!value.is_number()) failKey(where, key, "expected a number");
  double v = value.get<double>();
  // NaN compares false with both bounds, so it needs the separate finite check.
  if (!std::isfinite(v) || v < min || v > max)
    failKey(where, key, describe(v) + " is out of range [" + describe(min) + ", " + describe(max) + "]");
  return v;
}

Instrument readInstrument(const std::string& name, const nlohmann::json& value,
                          const std::string& where) {
  const std::string here = where + ": instruments." + name;
  if (!value.is_object()) throw ParamError(here + ": expected an object of sound parameters");
  Instrument instrument;
  instrument.name = name;
  // A copy, because the gate belongs to the instrument and not to the sound parameters: it is
  // taken out before the rest goes to readSfxParams.
  nlohmann::json sound = value;
  if (sound.contains("gate")) {
    instrument.gate = readNumber(sound, here, "gate", 0, 0, 1);
    sound.erase("gate");
  }
  readSfxParams(sound, here, instrument.sound);
  return instrument;
}

}  // namespace

// Goes through the MIDI note number, where A4 is 69 and twelve semitones double the frequency.
// "C#5" has semitone 1 and octave 5, so 12 * 6 + 1 = 73, four semitones above A4, about 554.4 Hz.
std::optional<double> noteFrequency(std::string_view name) {
  // Octaves start at C, so A and B carry the highest offsets although their letters come first.
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[letter - 'A'];
  std::size_t i = 1;
  // The semitone may leave 0 to 11 here, which the sum below absorbs: "Cb4" gives 59, the same as
  // B3, and "B#4" gives 72, the same as C5.
  if (name[i] == '#') { ++semitone; ++i; }
  else if (name[i] == 'b') { --semitone; ++i; }
  // Exactly one digit must remain, so "C10" is refused. The length test comes first and keeps "C#"
  // from reading past its end.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  int octave = name[i] - '0';
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Tokens are separated by white space. "C4+E4 - | . x" becomes four steps: a chord of two
// frequencies, a hold, a rest and the instrument's own pitch.
std::vector<Step> parsePatternLine(std::string_view line, const std::string& where) {
  std::vector<Step> steps;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[pos]))) { ++pos; continue; }
    std::size_t end = pos;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    const std::string_view token = line.substr(pos, end - pos);
    pos = end;
    // A bar line adds no step, so it neither shifts the step numbers in error texts nor breaks a
    // hold. It must stand alone: "C4|" is read as a note name and refused.
    if (token == "|") continue;
    Step step;
    if (token == ".") {
      step.kind = Step::Kind::Rest;
    } else if (token == "-") {
      // The list starts empty for every line, so a hold cannot reach back into the pattern played
      // before.
      if (steps.empty() || steps.back().kind == Step::Kind::Rest)
        throw ParamError(where + ": step " + std::to_string(steps.size() + 1) +
                         ": \"-\" holds a note, but no note comes before it");
      step.kind = Step::Kind::Hold;
    } else {
      step.kind = Step::Kind::Play;
      std::size_t start = 0;
      // Running up to and including the token's size catches a trailing plus: "C4+" leaves an
      // empty last part, which is not a note and raises the error.
      while (start <= token.size()) {
        std::size_t plus = token.find('+', start);
        if (plus == std::string_view::npos) plus = token.size();
        const std::string_view part = token.substr(start, plus - start);
        if (part == "x") {
          // Parsing does not know the instrument, so a negative marker stands in until
          // readMusicTrack puts in the pitch. Real note names give positive frequencies.
          step.frequencies.push_back(-1);
        } else if (auto f = noteFrequency(part)) {
          step.frequencies.push_back(*f);
        } else {
          throw ParamError(where + ": step " + std::to_string(steps.size() + 1) + ": \"" +
                           std::string(token) +
                           "\" is not a note (use C..B with an optional # or b and an octave "
                           "0-9, x, chords joined by +, . for a rest, - to hold, | between bars)");
        }
        start = plus + 1;
      }
    }
    // A hold after a hold keeps extending the same note.
    steps.push_back(std::move(step));
  }
  return steps;
}

MusicTrack readMusicTrack(const nlohmann::json& doc, const std::string& where) {
  if (!doc.is_object()) throw ParamError(where + ": expected a JSON object describing a track");
  static const char* const kKeys[] = {"comment", "tempo", "stepsPerBeat", "volume",
                                      "instruments", "patterns", "song"};
  // Unknown keys are reported before missing ones, so a misspelt "song" is named as written.
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) failKey(where, key, "unknown key");
  }
  for (const char* required : {"instruments", "patterns", "song"})
    if (!doc.contains(required)) failKey(where, required, "missing");

  MusicTrack track;
  // The lower bound above zero also keeps stepSeconds from dividing by zero.
  track.tempo = readNumber(doc, where, "tempo", 120, 20, 400);
  track.volume = readNumber(doc, where, "volume", 1, 0, 1);
  if (doc.contains("stepsPerBeat")) {
    const auto& v = doc.at("stepsPerBeat");
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 16)
      failKey(where, "stepsPerBeat", "expected a whole number from 1 to 16");
    track.stepsPerBeat = v.get<int>();
  }

  const auto& instruments = doc.at("instruments");
  if (!instruments.is_object() || instruments.empty())
    failKey(where, "instruments", "expected an object with at least one instrument");
  std::map<std::string, int> instrumentIndex;
  for (const auto& [name, value] : instruments.items()) {
    // The size before the append is the new instrument's index. Pattern lines and notes refer to
    // instruments by it, so the order must not change afterwards.
    instrumentIndex[name] = static_cast<int>(track.instruments.size());
    track.instruments.push_back(readInstrument(name, value, where));
  }

  // Patterns are parsed once; the song may play each many times.
  struct ParsedPattern {
    int length = 0;
    std::vector<std::pair<int, std::vector<Step>>> lines;  // instrument, steps
  };
  const auto& patterns = doc.at("patterns");
  if (!patterns.is_object() || patterns.empty())
    failKey(where, "patterns", "expected an object with at least one pattern");
  std::map<std::string, ParsedPattern> parsed;
  for (const auto& [name, lines] : patterns.items()) {
    const std::string here = where + ": patterns." + name;
    if (!lines.is_object() || lines.empty())
      throw ParamError(here + ": expected an object of note lines, one per instrument");
    ParsedPattern pattern;
    // The first line read sets the pattern's length and the others must match it; its name is kept
    // for the error text.
    std::string firstLine;
    for (const auto& [instrument, text] : lines.items()) {
      auto found = instrumentIndex.find(instrument);
      if (found == instrumentIndex.end())
        throw ParamError(here + ": \"" + instrument + "\" is not one of the instruments");
      if (!text.is_string()) throw ParamError(here + "." + instrument + ": expected a string of notes");
      auto steps = parsePatternLine(text.get<std::string>(), here + "." + instrument);
      const int length = static_cast<int>(steps.size());
      if (firstLine.empty()) {
        firstLine = instrument;
        pattern.length = length;
      } else if (length != pattern.length) {
        throw ParamError(here + ": line \"" + instrument + "\" has " + std::to_string(length) +
                         " steps but line \"" + firstLine + "\" has " +
                         std::to_string(pattern.length));
      }
      pattern.lines.emplace_back(found->second, std::move(steps));
    }
    // Reached when the lines hold nothing but spaces and bar lines.
    if (pattern.length == 0) throw ParamError(here + ": the pattern has no steps");
    parsed[name] = std::move(pattern);
  }

  const auto& song = doc.at("song");
  if (!song.is_array() || song.empty())
    failKey(where, "song", "expected a list of pattern names, at least one");
  for (std::size_t i = 0; i < song.size(); ++i) {
    if (!song[i].is_string()) failKey(where, "song", "entry " + std::to_string(i + 1) + " is not a name");
    auto found = parsed.find(song[i].get<std::string>());
    if (found == parsed.end())
      failKey(where, "song", "entry " + std::to_string(i + 1) + ": \"" + song[i].get<std::string>() +
                              "\" is not one of the patterns");
    const ParsedPattern& pattern = found->second;
    for (const auto& [instrument, steps] : pattern.lines) {
      const double ownPitch = track.instruments[static_cast<std::size_t>(instrument)].sound.frequency;
      // Marks where the latest step's notes begin, so that a hold lengthens the whole chord. For
      // "C4+E4 - -" starting at step 16, both notes get step 16 and length 3. Notes are stored
      // line by line, so the range up to the end holds no other instrument's notes.
      std::size_t firstNoteOfStep = track.notes.size();
      for (int s = 0; s < pattern.length; ++s) {
        const Step& step = steps[static_cast<std::size_t>(s)];
        if (step.kind == Step::Kind::Hold) {
          for (std::size_t n = firstNoteOfStep; n < track.notes.size(); ++n) ++track.notes[n].lengthSteps;
          continue;
        }
        firstNoteOfStep = track.notes.size();
        // A rest has no frequencies and adds nothing, but the mark above has moved past the
        // earlier notes.
        for (double f : step.frequencies)
          track.notes.push_back(Note{track.totalSteps + s, 1, f < 0 ? ownPitch : f, instrument});
      }
    }
    // Advanced after the pattern's last line, so that its instruments start together.
    track.totalSteps += pattern.length;
    if (track.totalSteps > kMaxSteps) failKey(where, "song", "the song is far too long");
  }
  if (track.totalSteps * track.stepSeconds() > kMaxLoopSeconds)
    failKey(where, "song", "the loop is longer than ten minutes");
  return track;
}

std::vector<float> renderMusic(const MusicTrack& track) {
  // Kept fractional: rounding is done once per note from the start of the loop, so errors do not
  // build up from step to step.
  const double stepSamples = track.stepSeconds() * kSampleRate;
  const auto loopSamples = static_cast<std::size_t>(std::llround(track.totalSteps * stepSamples));
  std::vector<float> mix(loopSamples, 0.0f);
  // Also keeps the remainders below from dividing by zero.
  if (loopSamples == 0) return mix;
  for (const Note& note : track.notes) {
    const Instrument& instrument = track.instruments[static_cast<std::size_t>(note.instrument)];
    SfxParams sound = instrument.sound;
    // Note names span about 15 to 16744 Hz and pass unchanged; the clamp matters for an
    // instrument's own pitch.
    sound.frequency = std::clamp(note.frequency, 10.0, 20000.0);
    // The gate covers attack plus sustain. At 120 beats and 4 steps a beat, a note of 4 steps
    // lasts 0.5 s; a gate of 0.8 holds 0.4 s, so an attack of 0.01 s leaves 0.39 s of sustain. An
    // attack longer than that leaves none.
    if (instrument.gate > 0)
      sound.sustain = std::max(0.0, instrument.gate * note.lengthSteps * track.stepSeconds() - sound.attack);
    if (sound.lengthSeconds() <= 0) continue;
    const auto voice = renderSfx(sound);
    const auto start = static_cast<std::size_t>(std::llround(note.step * stepSamples)) % loopSamples;
    // The remainder wraps ringing tails to the start, more than once if a voice is longer than the
    // loop.
    for (std::size_t k = 0; k < voice.size(); ++k)
      mix[(start + k) % loopSamples] += voice[k] * static_cast<float>(track.volume);
  }
  return mix;
}

}  // namespace sfxgen
