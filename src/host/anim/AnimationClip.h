#pragma once
// One animation clip: timed frames that show a picture and/or pose named child parts (cut-out
// animation), and events that call a named operation when playback reaches a marked frame.
// A clip is immutable once loaded and shared by every animator that plays it. Its JSON form is
// described in AnimatorController.h and docs/animation.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/core/Math.h"

namespace host {

enum class AnimArgKind : std::uint8_t { None, Float, Int, String };

// The optional argument of an animation event. Readers convert between numbers so a receiver that
// wants a float also accepts an integer written in the file.
struct AnimEventArg {
  AnimArgKind kind = AnimArgKind::None;
  float floatValue = 0;
  int intValue = 0;
  std::string stringValue;

  bool empty() const { return kind == AnimArgKind::None; }
  float asFloat() const { return kind == AnimArgKind::Int ? static_cast<float>(intValue) : floatValue; }
  int asInt() const { return kind == AnimArgKind::Float ? static_cast<int>(floatValue) : intValue; }
  std::string_view asString() const { return stringValue; }
};

struct AnimEvent {
  int frame = 0;
  float time = 0;  // seconds from the clip start (the start of `frame`)
  std::string op;
  AnimEventArg arg;
};

// Keys of one property of one part; `time` in seconds, ascending.
template <class T>
struct AnimKey {
  float time = 0;
  T value{};
};

// The cut-out keys of one named child part. A property without keys is not animated by the clip,
// so the part keeps what its object set (e.g. its rest position) for that property.
struct PartTrack {
  std::string part;
  std::vector<AnimKey<Vec2>> position;
  std::vector<AnimKey<float>> rotation;  // degrees, interpolated linearly (350 -> 370 turns 20)
  std::vector<AnimKey<Vec2>> scale;
};

// The sampled local transform of a part. `mask` says which properties the playing clip drives.
struct PartPose {
  static constexpr std::uint8_t kPosition = 1, kRotation = 2, kScale = 4;
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  std::uint8_t mask = 0;
};

class AnimLoadLog;

struct AnimationClip {
  std::string name;
  bool loop = true;
  float length = 0;                     // seconds, the sum of all frame durations
  std::vector<float> frameStart;        // seconds, one per frame, ascending from 0
  std::vector<std::string> pictures;    // distinct picture paths used by the clip
  std::vector<int> framePicture;        // per frame: index into `pictures` shown, -1 if none yet
  std::vector<PartTrack> tracks;
  std::vector<AnimEvent> events;        // ascending by time

  int frameCount() const { return static_cast<int>(frameStart.size()); }
  // Clip-local time for an unbounded time in the state: wraps when looping, holds the end otherwise.
  float localTime(double stateTime) const;
  // The frame shown at a clip-local time (0 for an empty clip).
  int frameAt(float clipTime) const;
  // The picture index shown at a clip-local time, -1 when the clip shows none there.
  int pictureAt(float clipTime) const;
  PartPose samplePart(const PartTrack& track, float clipTime) const;

  // Reads a clip from its JSON object. Problems are reported through `log` under `where`; whatever
  // is readable is kept, so a clip with a bad frame still plays its good frames.
  static AnimationClip fromJson(const nlohmann::json& json, AnimLoadLog& log, std::string_view where);
};

// Collects load problems of one file: each line names the file, the place and the field, and
// goes to the engine log as an error.
class AnimLoadLog {
 public:
  AnimLoadLog(std::string file, std::vector<std::string>* collected) : file_(std::move(file)), collected_(collected) {}
  void error(std::string_view where, std::string_view what);
  const std::string& file() const { return file_; }
  int count() const { return count_; }

 private:
  std::string file_;
  std::vector<std::string>* collected_;
  int count_ = 0;
};

}  // namespace host
