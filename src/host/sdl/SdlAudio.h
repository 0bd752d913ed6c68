#pragma once
// The sound-card audio backend on SDL_mixer. The service above keeps time and state; this class
// mirrors it onto mixer channels (grown as needed, up to 256). SDL_mixer has no pitch, so each
// clip is resampled once per pitch in use and the copy kept for the life of the service.
// One SdlAudio at a time: it owns the mixer device.
#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioService.h"

struct Mix_Chunk;

namespace host {

class SdlAudio final : public AudioService {
 public:
  struct Options {
    int frequency = 44100;     // Hz
    int bufferFrames = 1024;   // about 23 ms at 44.1 kHz
    int channels = 32;         // mixer channels to start with
  };

  // Opens the sound device; null, with the reason in `error`, when there is none.
  static std::unique_ptr<SdlAudio> open(const Options& options, std::string& error);
  ~SdlAudio() override;

  std::string_view backendName() const override { return "sdl"; }
  int mixerChannels() const { return static_cast<int>(channelVoice_.size()); }

 protected:
  bool wantsSamples() const override { return true; }
  bool clipLoaded(int clip, const std::string& path, WavData& wav) override;
  void voiceStarted(int voice, float gain) override;
  void voiceStopped(int voice, bool reachedEnd) override;
  void voiceGainChanged(int voice, float gain) override;
  void voicePaused(int voice, bool paused) override;
  void voiceLoopChanged(int voice, double secondsLeft) override;
  void voiceWrapped(int voice) override;

 private:
  SdlAudio() = default;

  struct PitchedChunk {
    int pitchKey = 0;  // pitch in hundredths
    std::vector<std::uint8_t> buffer;  // empty when the chunk plays the clip's own samples
    Mix_Chunk* chunk = nullptr;
  };
  struct ClipData {
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    int channels = 0;
    std::vector<PitchedChunk> chunks;
  };

  Mix_Chunk* chunkFor(int clip, float pitch, std::string* error);
  // The voice's channel, or -1 when the mixer has since given that channel to another sound.
  int ownedChannel(int voice);
  int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
  void setChannelGain(int channel, float gain);

  std::vector<ClipData> clips_;
  std::vector<int> channelVoice_;               // per mixer channel: the voice it plays for, or -1
  std::vector<std::uint32_t> channelGeneration_;  // ... and that voice's generation
  int deviceRate_ = 0;
  int deviceChannels_ = 0;
  std::uint16_t deviceFormat_ = 0;
  bool warnedChannels_ = false;
  bool warnedChunk_ = false;
};

// The audio service for the program: the sound card through SDL_mixer, or - when `silent` is asked
// (headless runs, --mute) or no device can be opened - the silent clocked backend, with an info
// line saying which and why.
std::unique_ptr<AudioService> openAudio(bool silent = false, const SdlAudio::Options& options = {});

}  // namespace host
