#pragma once
// Sound sources as components. A clip field is written in data as the path of a WAV file relative
// to the assets ("audio/sfx/jump.wav"); the generated sounds live in the build's assets folder.
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/audio/AudioService.h"
#include "host/core/Component.h"
#include "host/core/Engine.h"
#include "host/core/Fields.h"

namespace host {

// A reference to a sound file; resolved to the audio service's clip when it is read from data
// (while a sound module runs), otherwise on first use.
struct AudioClip {
  std::string path;
  mutable AudioClipId id;
  mutable bool resolved = false;
  bool empty() const { return path.empty(); }
  float length() const;
  bool operator==(const AudioClip& o) const { return path == o.path; }
};
bool readValue(const Json& j, AudioClip& v, FieldContext& ctx, std::string& why);

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  template <class V>
  void fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
  }

  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const;
  float time() const;  // seconds into the clip
  void playOneShot(const AudioClip& c, float volumeScale = 1);
  void setClip(const AudioClip& c);
  void setVolume(float v);
  void setPitch(float p);
  void setLoop(bool l);
  void setMute(bool m);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ensureSource();
  void pushSettings();
  AudioSourceId source_;
};

// Owns the audio service for the program: clocks it with real time at the end of each frame.
class AudioModule final : public EngineModule {
 public:
  explicit AudioModule(std::unique_ptr<AudioService> service);
  ~AudioModule() override;
  static AudioModule* current();
  AudioService& service() { return *service_; }
  AudioClipId resolve(const AudioClip& clip);
  void frameEnd() override;

 private:
  // Heterogeneous lookup: a clip's path is found without building a string.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unique_ptr<AudioService> service_;
  // Clips by the path data names them with, so each file is looked up and loaded once however
  // many copies of an object play it (copies start with their clips unresolved).
  std::unordered_map<std::string, AudioClipId, PathHash, std::equal_to<>> byPath_;
};

}  // namespace host
