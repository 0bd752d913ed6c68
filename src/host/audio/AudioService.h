#pragma once
// The audio service: clips loaded from WAV files and sound sources that play them.
//
// This class keeps the whole playing state itself - which clip each source plays, where it has got
// to, its one-shots - clocked by update(dt), and tells its backend what to start, stop and how loud.
// So every backend behaves the same and positions are exact and testable: HeadlessAudio is this
// clock alone, SdlAudio adds the mixer. update() takes real (unscaled) seconds: sound does not slow
// down with the game's time scale.
//
// Rules the game relies on:
//  - A source plays its own clip (play / stop / pause) and any number of one-shots on top, each
//    started by playOneShot with a volume scale and left to finish.
//  - A muted source keeps running silently: unmuting resumes where playback has got to by then.
//  - Gain of a sound = master volume x source volume x one-shot scale (0 while muted), at most 1;
//    changing the source's volume or mute also changes its one-shots already playing.
//  - Pitch (0.1 to 3, in steps of 0.01) is taken when a sound starts; a change applies from the
//    next play or one-shot. A pitch of 2 plays twice as fast and an octave up; time() counts clip
//    seconds, so it too advances twice as fast.
//  - Loop may be switched while playing: on, the clip wraps at its end; off, it plays to its end.
//  - A clip that cannot be loaded logs one error (once per path) and gives an invalid id; playing
//    an invalid clip does nothing. Calls on a destroyed or invalid source do nothing.
//  - stop() and destroySource() also cut the source's one-shots; a paused source is silent until
//    unpaused, and one-shots asked of it meanwhile are dropped.
//
// Steady-state use (update, play, playOneShot, setters) allocates nothing.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/WavFile.h"

namespace host {

struct AudioClipId {
  int index = -1;
  constexpr bool valid() const { return index >= 0; }
  constexpr bool operator==(const AudioClipId&) const = default;
};

struct AudioSourceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: none
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const AudioSourceId&) const = default;
};

class AudioService {
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 3.0f;

  virtual ~AudioService() = default;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  virtual std::string_view backendName() const = 0;

  // Clips. Loading the same path again gives the same id (and no second error).
  AudioClipId loadClip(std::string_view path);
  float clipLength(AudioClipId clip) const;  // seconds; 0 for an invalid clip
  std::string_view clipPath(AudioClipId clip) const;

  // Sources.
  AudioSourceId createSource();
  void destroySource(AudioSourceId source);
  bool exists(AudioSourceId source) const { return find(source) != nullptr; }
  void setClip(AudioSourceId source, AudioClipId clip);  // a different clip stops the current one
  AudioClipId clip(AudioSourceId source) const;
  void setVolume(AudioSourceId source, float volume);  // kept in 0..1
  float volume(AudioSourceId source) const;
  void setPitch(AudioSourceId source, float pitch);
  float pitch(AudioSourceId source) const;
  void setLoop(AudioSourceId source, bool loop);
  bool loop(AudioSourceId source) const;
  void setMute(AudioSourceId source, bool mute);
  bool mute(AudioSourceId source) const;

  void play(AudioSourceId source);  // (re)starts the source's clip from its beginning
  void stop(AudioSourceId source);
  void pause(AudioSourceId source);
  void unpause(AudioSourceId source);
  bool isPaused(AudioSourceId source) const;
  // Whether the source's own clip is playing (muted counts as playing; paused does not).
  bool isPlaying(AudioSourceId source) const;
  float time(AudioSourceId source) const;  // seconds into the source's clip, 0 when stopped
  void playOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1);
  int oneShotsPlaying(AudioSourceId source) const;

  void setMasterVolume(float volume);  // kept in 0..1
  float masterVolume() const { return master_; }

  void update(float dt);

 protected:
  AudioService();

  // One playing sound: a source's own clip or one of its one-shots.
  struct Voice {
    bool active = false;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    std::uint32_t generation = 0;  // changes each time the slot is reused
    std::uint32_t source = 0;      // slot of the owning source
    AudioClipId clip;
    double position = 0;  // clip seconds
    float pitch = 1;
    float volumeScale = 1;
    // Free for the backend (the mixer channel and how it was started).
    int channel = -1;
    bool startedLooping = false;
  };

  // Backend hooks; the defaults do nothing, which is all a clock-only backend needs.
  // Whether clips should be loaded with their samples.
  virtual bool wantsSamples() const { return false; }
  // A clip was read; return false (after logging why) to refuse it.
  virtual bool clipLoaded(int clip, const std::string& path, WavData& wav);
  virtual void voiceStarted(int voice, float gain);
  // `reachedEnd`: the sound played out by itself, so any tail still sounding may finish.
  virtual void voiceStopped(int voice, bool reachedEnd);
  virtual void voiceGainChanged(int voice, float gain);
  virtual void voicePaused(int voice, bool paused);
  virtual void voiceLoopChanged(int voice, double secondsLeft);
  virtual void voiceWrapped(int voice);

  Voice& voiceAt(int voice) { return voices_[static_cast<size_t>(voice)]; }
  // What the voice should sound at now: master x source volume x its scale, 0 while muted.
  float voiceGain(int voice) const { return gainOf(voices_[static_cast<size_t>(voice)]); }

 private:
  struct Clip {
    std::string path;
    double length = 0;
  };
  struct Source {
    bool alive = false;
    std::uint32_t generation = 0;
    AudioClipId clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool paused = false;
    int mainVoice = -1;
    int oneShots = 0;
  };

  Source* find(AudioSourceId id);
  const Source* find(AudioSourceId id) const;
  float gainOf(const Voice& v) const;
  int startVoice(std::uint32_t sourceSlot, AudioClipId clip, bool oneShot, float volumeScale);
  void endVoice(int voice, bool reachedEnd);
  void stopAllOf(std::uint32_t sourceSlot);
  void regain(std::uint32_t sourceSlot);

  std::vector<Clip> clips_;
  std::map<std::string, int, std::less<>> clipByPath_;  // -1: the load failed
  std::vector<Source> sources_;
  std::vector<std::uint32_t> freeSources_;
  std::vector<Voice> voices_;
  std::vector<int> freeVoices_;
  float master_ = 1;
};

}  // namespace host
