/*
 * Turns a clip's JSON into timed frames, part keys and events, and tells which frame, picture and
 * part pose belong to a clip-local time. fromJson walks the frames once with a running time, and
 * the start of a frame is also the time of the part keys written in it. Events come last, because
 * they are checked against and timed by the finished frame list. A bad field is reported to the
 * AnimLoadLog and reading goes on with a default or without that entry.
 */
#include "host/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "host/anim/AnimJson.h"
#include "host/core/Log.h"

namespace host {
namespace {

using animjson::Json;

constexpr float kDefaultFps = 12.0f;
constexpr float kMaxFps = 1000.0f;

template <class T>
T lerpValue(const T& a, const T& b, float u) {
  return a + (b - a) * u;
}

// Needs at least one key, which samplePart checks. Before the first key and after the last the end
// value is held; past those two returns upper_bound can give neither begin nor end, so both
// neighbours exist. With keys 10 at 0 s and 20 at 0.5 s, t = 0.25 gives u = 0.5 and the value 15.
template <class T>
T sampleKeys(const std::vector<AnimKey<T>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey<T>& k) { return v < k.time; });
  const AnimKey<T>& b = *next;
  const AnimKey<T>& a = *(next - 1);
  float span = b.time - a.time;
  return span > 0 ? lerpValue(a.value, b.value, (t - a.time) / span) : b.value;
}

// Finds the part's track or adds an empty one. The reference is good only until the next call,
// since adding a track may move the vector.
PartTrack& trackFor(std::vector<PartTrack>& tracks, const std::string& part) {
  for (auto& t : tracks)
    if (t.part == part) return t;
  tracks.push_back(PartTrack{part, {}, {}, {}});
  return tracks.back();
}

// Gives a repeated path the index it already has. Paths are only appended, so indices stored in
// framePicture stay right.
int internPicture(std::vector<std::string>& pictures, const std::string& path) {
  for (size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i] == path) return static_cast<int>(i);
  pictures.push_back(path);
  return static_cast<int>(pictures.size() - 1);
}

// Appends one key per property at the frame's start time. Keys stay in time order, as sampleKeys
// needs, only because fromJson calls this frame by frame.
void readParts(const Json& parts, float time, AnimationClip& clip, AnimLoadLog& log, const std::string& where) {
  if (!parts.is_object()) {
    log.error(where, "field 'parts' must be an object of part name -> transform");
    return;
  }
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    std::string partWhere = where + ": part '" + it.key() + "'";
    if (!it->is_object()) {
      log.error(partWhere, "must be an object with position, rotation and/or scale");
      continue;
    }
    animjson::reportUnknownFields(*it, {"position", "rotation", "scale"}, log, partWhere);
    PartTrack& track = trackFor(clip.tracks, it.key());
    Vec2 v;
    float r = 0;
    if (animjson::readVec2(*it, "position", v, log, partWhere)) track.position.push_back({time, v});
    if (animjson::readFloat(*it, "rotation", r, log, partWhere)) track.rotation.push_back({time, r});
    // The last argument lets a single number stand for both axes: 2 is read as (2, 2).
    if (animjson::readVec2(*it, "scale", v, log, partWhere, true)) track.scale.push_back({time, v});
  }
}

void readEvents(const Json& events, AnimationClip& clip, AnimLoadLog& log, const std::string& where) {
  if (!events.is_array()) {
    log.error(where, "field 'events' must be a list");
    return;
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i];
    std::string eventWhere = where + ": event " + std::to_string(i);
    if (!e.is_object()) {
      log.error(eventWhere, "must be an object with 'frame' and 'op'");
      continue;
    }
    animjson::reportUnknownFields(e, {"frame", "op", "arg"}, log, eventWhere);
    AnimEvent event;
    if (!animjson::readString(e, "op", event.op, log, eventWhere) || event.op.empty()) {
      // readString has already reported a wrong type but is silent about an absent field, so
      // absence is reported here.
      if (!animjson::member(e, "op")) log.error(eventWhere, "field 'op' (the operation to call) is missing");
      continue;
    }
    eventWhere += " '" + event.op + "'";
    if (!animjson::readInt(e, "frame", event.frame, log, eventWhere)) {
      if (!animjson::member(e, "frame")) log.error(eventWhere, "field 'frame' is missing");
      continue;
    }
    if (event.frame < 0 || event.frame >= clip.frameCount()) {
      log.error(eventWhere, "frame " + std::to_string(event.frame) + " is outside the clip's " +
                                std::to_string(clip.frameCount()) + " frames");
      continue;
    }
    event.time = clip.frameStart[static_cast<size_t>(event.frame)];
    // An argument that can't be used is reported, but the event is still kept, with no argument.
    if (const Json* arg = animjson::member(e, "arg")) {
      // Tested before is_number, which is true for whole numbers too: 3 becomes an Int argument,
      // 3.5 a Float.
      if (arg->is_number_integer()) {
        int value = 0;
        if (animjson::readInt(e, "arg", value, log, eventWhere)) {
          event.arg.kind = AnimArgKind::Int;
          event.arg.intValue = value;
        }
      } else if (arg->is_number()) {
        float value = 0;
        if (animjson::readFloat(e, "arg", value, log, eventWhere)) {
          event.arg.kind = AnimArgKind::Float;
          event.arg.floatValue = value;
        }
      } else if (arg->is_string()) {
        event.arg.kind = AnimArgKind::String;
        event.arg.stringValue = arg->get<std::string>();
      } else {
        log.error(eventWhere, "field 'arg' must be a number or a text");
      }
    }
    clip.events.push_back(std::move(event));
  }
  // Playback searches the events by time, so they must be sorted; the stable sort keeps events of
  // the same frame in file order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
}

}  // namespace

void AnimLoadLog::error(std::string_view where, std::string_view what) {
  std::string line = file_;
  line += ": ";
  line += where;
  line += ": ";
  line += what;
  Log::error(line);
  // The list is optional and belongs to the caller. The line is moved into it, so it must be
  // logged first.
  if (collected_) collected_->push_back(std::move(line));
  ++count_;
}

float AnimationClip::localTime(double stateTime) const {
  if (length <= 0 || stateTime <= 0) return 0;
  if (loop) return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
  return static_cast<float>(std::min(stateTime, static_cast<double>(length)));
}

// Counts the frames that start at or before the time and steps back one. With starts 0, 0.1 and
// 0.2, a time of 0.15 gives 2 - 1 = frame 1; a time at the clip's end gives the last frame.
int AnimationClip::frameAt(float clipTime) const {
  if (frameStart.empty()) return 0;
  auto it = std::upper_bound(frameStart.begin(), frameStart.end(), clipTime);
  return std::max(0, static_cast<int>(it - frameStart.begin()) - 1);
}

int AnimationClip::pictureAt(float clipTime) const {
  if (framePicture.empty()) return -1;
  return framePicture[static_cast<size_t>(frameAt(clipTime))];
}

// Properties without keys keep the PartPose defaults and a clear mask bit, so the mask must be
// looked at before a value is used.
PartPose AnimationClip::samplePart(const PartTrack& track, float clipTime) const {
  PartPose pose;
  if (!track.position.empty()) {
    pose.position = sampleKeys(track.position, clipTime);
    pose.mask |= PartPose::kPosition;
  }
  if (!track.rotation.empty()) {
    pose.rotation = sampleKeys(track.rotation, clipTime);
    pose.mask |= PartPose::kRotation;
  }
  if (!track.scale.empty()) {
    pose.scale = sampleKeys(track.scale, clipTime);
    pose.mask |= PartPose::kScale;
  }
  return pose;
}

AnimationClip AnimationClip::fromJson(const Json& json, AnimLoadLog& log, std::string_view where) {
  AnimationClip clip;
  std::string at(where);
  if (!json.is_object()) {
    log.error(at, "a clip must be a JSON object");
    return clip;
  }
  animjson::reportUnknownFields(json, {"name", "fps", "loop", "frames", "events"}, log, at);
  animjson::readString(json, "name", clip.name, log, at);
  animjson::readBool(json, "loop", clip.loop, log, at);
  float fps = kDefaultFps;
  if (animjson::readFloat(json, "fps", fps, log, at) && !(fps > 0 && fps <= kMaxFps)) {
    log.error(at, "field 'fps' must be above 0 and at most 1000; using 12");
    fps = kDefaultFps;
  }

  const Json* frames = animjson::member(json, "frames");
  // Without frames nothing can be timed: the clip keeps its name and loop flag, has length 0, and
  // its events are not read.
  if (!frames || !frames->is_array() || frames->empty()) {
    log.error(at, frames ? "field 'frames' must be a non-empty list" : "field 'frames' is missing");
    return clip;
  }
  float time = 0;
  // Carried from frame to frame, so a frame that names no picture goes on showing the previous
  // one.
  int lastPicture = -1;
  for (size_t i = 0; i < frames->size(); ++i) {
    const Json& f = (*frames)[i];
    std::string frameWhere = at + ": frame " + std::to_string(i);
    float duration = 1.0f / fps;
    if (f.is_string()) {
      lastPicture = internPicture(clip.pictures, f.get<std::string>());
    } else if (f.is_object()) {
      animjson::reportUnknownFields(f, {"picture", "duration", "parts"}, log, frameWhere);
      std::string picture;
      if (animjson::readString(f, "picture", picture, log, frameWhere)) lastPicture = internPicture(clip.pictures, picture);
      float d = duration;
      if (animjson::readFloat(f, "duration", d, log, frameWhere)) {
        if (d > 0 && d <= 3600)
          duration = d;
        else
          log.error(frameWhere, "field 'duration' must be above 0 seconds (and at most an hour)");
      }
      if (const Json* parts = animjson::member(f, "parts")) readParts(*parts, time, clip, log, frameWhere);
    } else {
      // Kept as an empty frame so the frame numbers of later frames and events stay as written.
      log.error(frameWhere, "a frame must be a picture path or an object");
    }
    // Runs for bad frames too. At 10 fps, with 0.5 s set on the second of three frames, the starts
    // are 0, 0.1 and 0.6 and the length is 0.7.
    clip.frameStart.push_back(time);
    clip.framePicture.push_back(lastPicture);
    time += duration;
  }
  clip.length = time;
  if (const Json* events = animjson::member(json, "events")) readEvents(*events, clip, log, at);
  return clip;
}

}  // namespace host
