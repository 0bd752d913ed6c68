/*
 * Plays voices through SDL_mixer channels, or hands out a clock-only backend when silence is asked
 * for or no device opens. A voice that starts gets its clip from chunkFor(), converted to the
 * device format and pitch and kept for reuse, then a channel from playOnFreeChannel().
 * channelVoice_ and channelGeneration_ record which voice holds each channel; later stop, gain,
 * pause and loop calls go through ownedChannel(), so they leave the mixer alone once that link is
 * gone.
 */
#include "host/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "host/audio/HeadlessAudio.h"
#include "host/core/Log.h"

namespace host {
namespace {

constexpr int kMaxMixerChannels = 256;
constexpr int kNaturalPitchKey = 100;

// Pitches are cached in steps of one hundredth: 1.004 and 1.0 both give 100 and share a chunk,
// 1.006 gives 101.
int pitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(const Options& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  Uint16 format = 0;
  // The device may run at another rate or channel count than requested; chunkFor() converts to
  // what is reported here.
  Mix_QuerySpec(&audio->deviceRate_, &format, &audio->deviceChannels_);
  audio->deviceFormat_ = format;
  int channels = Mix_AllocateChannels(std::clamp(options.channels, 1, kMaxMixerChannels));
  audio->channelVoice_.assign(static_cast<size_t>(channels), -1);
  audio->channelGeneration_.assign(static_cast<size_t>(channels), 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::info("audio: SDL_mixer on driver '" + std::string(driver ? driver : "?") + "', " +
            std::to_string(audio->deviceRate_) + " Hz, " + std::to_string(audio->deviceChannels_) + " speakers, " +
            std::to_string(channels) + " mixer channels");
  return audio;
}

// Channels are halted first since they read the chunks. Mix_QuickLoad_RAW chunks do not own their
// samples, so freeing them leaves the memory to the clip's vectors, which go after the mixer has
// closed.
SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (ClipData& clip : clips_)
    for (PitchedChunk& pc : clip.chunks) Mix_FreeChunk(pc.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes the samples out of `wav`, even when it then fails. Clips must arrive in index order: with
// two stored, the next must be clip 2. On failure the entry is popped, so the list is as long as
// before.
bool SdlAudio::clipLoaded(int clip, const std::string& path, WavData& wav) {
  ClipData data;
  data.samples = std::move(wav.samples);
  data.sampleRate = wav.sampleRate;
  data.channels = wav.channels;
  clips_.push_back(std::move(data));
  // The clip at its own pitch is made now, so that the first play does not have to resample.
  std::string error;
  if (static_cast<int>(clips_.size()) != clip + 1 || !chunkFor(clip, 1.0f, &error)) {
    clips_.pop_back();
    Log::error("audio clip '" + path + "': the mixer cannot use it (" + error + "); it will play nothing");
    return false;
  }
  return true;
}

// Returns the clip's chunk for this pitch, making it on first use; null on failure, with the
// reason in `error` unless that is null. A chunk points into the clip's samples or its own buffer,
// so neither may be resized afterwards.
Mix_Chunk* SdlAudio::chunkFor(int clip, float pitch, std::string* error) {
  ClipData& c = clips_[static_cast<size_t>(clip)];
  int key = pitchKey(pitch);
  for (const PitchedChunk& pc : c.chunks)
    if (pc.pitchKey == key) return pc.chunk;

  size_t bytes = c.samples.size() * sizeof(std::int16_t);
  if (bytes > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "the clip is too long";
    return nullptr;
  }
  PitchedChunk pc;
  pc.pitchKey = key;
  bool asIs = key == kNaturalPitchKey && deviceFormat_ == AUDIO_S16SYS && deviceRate_ == c.sampleRate &&
              deviceChannels_ == c.channels;
  if (asIs) {
    pc.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), static_cast<Uint32>(bytes));
  } else {
    // Playing samples recorded at rate r as if recorded at r x pitch raises the pitch and the speed
    // together, which is what a pitch change on a sound source does.
    int sourceRate = std::max(1, static_cast<int>(std::lround(c.sampleRate * (key / 100.0))));
    // At key 150 a 44100 Hz clip is declared as 66150 Hz, so on a 44100 Hz device it comes out two
    // thirds as long and plays 1.5 times as fast.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(c.channels), sourceRate, deviceFormat_,
                           static_cast<Uint8>(deviceChannels_), deviceRate_);
    if (!stream) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    // Stays -1 when the put or the flush fails, so the check below reports it. Flushing releases
    // the tail the resampler holds back.
    int got = -1;
    if (SDL_AudioStreamPut(stream, c.samples.data(), static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
      pc.buffer.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
      got = SDL_AudioStreamGet(stream, pc.buffer.data(), static_cast<int>(pc.buffer.size()));
    }
    SDL_FreeAudioStream(stream);
    if (got <= 0) {
      if (error) *error = got < 0 ? SDL_GetError() : "resampling gave no sound";
      return nullptr;
    }
    pc.buffer.resize(static_cast<size_t>(got));
    pc.chunk = Mix_QuickLoad_RAW(pc.buffer.data(), static_cast<Uint32>(pc.buffer.size()));
  }
  if (!pc.chunk) {
    if (error) *error = Mix_GetError();
    return nullptr;
  }
  c.chunks.push_back(std::move(pc));  // moving keeps the buffer where the chunk points
  return c.chunks.back().chunk;
}

// The channel still belongs to the voice only if the table names that voice and the generation
// matches; a channel number alone may be left from an earlier sound. Returns -1 otherwise.
int SdlAudio::ownedChannel(int voice) {
  const Voice& v = voiceAt(voice);
  if (v.channel < 0 || v.channel >= static_cast<int>(channelVoice_.size())) return -1;
  auto ch = static_cast<size_t>(v.channel);
  return channelVoice_[ch] == voice && channelGeneration_[ch] == v.generation ? v.channel : -1;
}

void SdlAudio::setChannelGain(int channel, float gain) {
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlAudio::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
  for (;;) {
    int count = static_cast<int>(channelVoice_.size());
    for (int ch = 0; ch < count; ++ch) {
      // Paused channels count as playing, so a paused voice keeps its channel.
      if (Mix_Playing(ch)) continue;
      // Silent until the caller sets the gain, so no buffer is mixed at the last sound's volume.
      Mix_Volume(ch, 0);
      return Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
    }
    // Doubling stops at the cap: 128 becomes 256, and at 256 `grown` equals `count`, so the sound
    // is refused.
    int grown = std::min(count * 2, kMaxMixerChannels);
    if (grown == count) {
      if (!warnedChannels_) Log::warning("audio: all 256 mixer channels are busy; further sounds are skipped");
      warnedChannels_ = true;
      return -1;
    }
    grown = Mix_AllocateChannels(grown);
    channelVoice_.resize(static_cast<size_t>(grown), -1);
    channelGeneration_.resize(static_cast<size_t>(grown), 0);
  }
}

void SdlAudio::voiceStarted(int voice, float gain) {
  Voice& v = voiceAt(voice);
  std::string error;
  Mix_Chunk* chunk = chunkFor(v.clip.index, v.pitch, &error);
  if (!chunk) {
    if (!warnedChunk_)
      Log::warning("audio: clip '" + std::string(clipPath(v.clip)) + "' cannot be resampled to pitch " +
                   std::to_string(v.pitch) + " (" + error + "); such sounds stay silent");
    warnedChunk_ = true;
    return;
  }
  int ch = playOnFreeChannel(chunk, v.loop);
  if (ch < 0) return;
  Voice& started = voiceAt(voice);  // the mixer tables may have grown, never the voices
  started.channel = ch;
  // Remembers what the mixer was told, as the voice's loop flag may change while the channel
  // plays.
  started.startedLooping = started.loop;
  channelVoice_[static_cast<size_t>(ch)] = voice;
  channelGeneration_[static_cast<size_t>(ch)] = started.generation;
  setChannelGain(ch, gain);
}

void SdlAudio::voiceStopped(int voice, bool reachedEnd) {
  int ch = ownedChannel(voice);
  if (ch < 0) return;
  // A sound that played out by itself may still have a few milliseconds in the mixer: let them be.
  if (!reachedEnd) Mix_HaltChannel(ch);
  channelVoice_[static_cast<size_t>(ch)] = -1;
}

void SdlAudio::voiceGainChanged(int voice, float gain) {
  int ch = ownedChannel(voice);
  if (ch >= 0) setChannelGain(ch, gain);
}

void SdlAudio::voicePaused(int voice, bool paused) {
  int ch = ownedChannel(voice);
  if (ch < 0) return;
  if (paused)
    Mix_Pause(ch);
  else
    Mix_Resume(ch);
}

void SdlAudio::voiceLoopChanged(int voice, double secondsLeft) {
  const Voice& v = voiceAt(voice);
  int ch = ownedChannel(voice);
  // A channel started without looping plays to its end anyway; voiceWrapped restarts it if needed.
  if (ch < 0 || !v.startedLooping) return;
  // An expiry of -1 cancels a pending stop. Otherwise the channel halts after the rest of the
  // pass, rounded up: 0.2504 s gives 251 ms. The floor of 1 matters because 0 would also cancel
  // the timer.
  if (v.loop)
    Mix_ExpireChannel(ch, -1);
  else
    Mix_ExpireChannel(ch, std::max(1, static_cast<int>(std::ceil(secondsLeft * 1000.0))));
}

void SdlAudio::voiceWrapped(int voice) {
  Voice& v = voiceAt(voice);
  if (v.startedLooping) return;  // the mixer wraps by itself
  // Looping was switched on during a pass started without it: go on looping from here.
  Mix_Chunk* chunk = chunkFor(v.clip.index, v.pitch, nullptr);
  // Checked before the old channel is halted, so a failure here cuts nothing off.
  if (!chunk) return;
  int ch = ownedChannel(voice);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = -1;
  }
  v.channel = -1;
  voiceStarted(voice, voiceGain(voice));
}

std::unique_ptr<AudioService> openAudio(bool silent, const SdlAudio::Options& options) {
  if (silent) {
    Log::info("audio: silent, clock only");
    return std::make_unique<HeadlessAudio>();
  }
  std::string error;
  if (auto audio = SdlAudio::open(options, error)) return audio;
  Log::info("audio: no sound device (" + error + "); going on silently with the clock-only backend");
  return std::make_unique<HeadlessAudio>();
}

}  // namespace host
