/*
 * Keeps track of loaded clips, sound sources and the voices playing on them, without producing
 * sound itself. play and playOneShot take a voice from a pool, update moves its position forward,
 * and endVoice hands it back. Hooks with empty bodies here report each such change, so an output
 * layer can follow along. A source has at most one main voice plus a count of one-shots, and
 * startVoice, its callers and endVoice must keep both in step with the voices.
 */
#include "host/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "host/core/Log.h"

namespace host {
namespace {

// Enough for a busy scene's overlapping effects before the pools have to grow.
constexpr size_t kReservedVoices = 64;
constexpr size_t kReservedSources = 64;

float clampVolume(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

}  // namespace

// Reserves room without creating slots. The free lists get the same room, so returning a slot does
// not allocate within that size either.
AudioService::AudioService() {
  voices_.reserve(kReservedVoices);
  freeVoices_.reserve(kReservedVoices);
  sources_.reserve(kReservedSources);
  freeSources_.reserve(kReservedSources);
}

// Returning false refuses the clip, and loadClip then remembers the path as failed.
bool AudioService::clipLoaded(int, const std::string&, WavData&) { return true; }
// The first argument of the voice hooks is a slot in voices_, which is reused after voiceStopped.
void AudioService::voiceStarted(int, float) {}
void AudioService::voiceStopped(int, bool) {}
void AudioService::voiceGainChanged(int, float) {}
void AudioService::voicePaused(int, bool) {}
void AudioService::voiceLoopChanged(int, double) {}
void AudioService::voiceWrapped(int) {}

// ---- clips

AudioClipId AudioService::loadClip(std::string_view path) {
  // Failures are cached as -1, so a bad file is read and reported once however often it is asked
  // for.
  if (auto it = clipByPath_.find(path); it != clipByPath_.end()) return AudioClipId{it->second};
  std::string key(path);
  WavData wav;
  std::string error;
  // Fixed early so that clipLoaded learns the number the clip will get. The clip is added only
  // once accepted, so a refused one leaves no gap.
  int index = static_cast<int>(clips_.size());
  if (!readWavFile(key, wav, error, wantsSamples())) {
    Log::error("audio clip '" + key + "': " + error + "; it will play nothing");
    clipByPath_.emplace(key, -1);
    return {};
  }
  if (wav.truncated) Log::warning("audio clip '" + key + "': the file is shorter than its header says; playing what is there");
  if (!clipLoaded(index, key, wav)) {
    clipByPath_.emplace(key, -1);
    return {};
  }
  clips_.push_back(Clip{key, wav.lengthSeconds()});
  clipByPath_.emplace(std::move(key), index);
  return AudioClipId{index};
}

float AudioService::clipLength(AudioClipId clip) const {
  if (!clip.valid() || clip.index >= static_cast<int>(clips_.size())) return 0;
  return static_cast<float>(clips_[static_cast<size_t>(clip.index)].length);
}

std::string_view AudioService::clipPath(AudioClipId clip) const {
  if (!clip.valid() || clip.index >= static_cast<int>(clips_.size())) return {};
  return clips_[static_cast<size_t>(clip.index)].path;
}

// ---- sources

AudioSourceId AudioService::createSource() {
  std::uint32_t slot;
  if (!freeSources_.empty()) {
    slot = freeSources_.back();
    freeSources_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(sources_.size());
    sources_.emplace_back();
  }
  Source& s = sources_[slot];
  // Read before the reset wipes it. A slot destroyed at generation 1 comes back as 2, so an old id
  // with generation 1 no longer matches in find.
  std::uint32_t generation = s.generation + 1;
  if (generation == 0) generation = 1;  // 0 means "no source"
  s = Source{};
  s.alive = true;
  s.generation = generation;
  return {slot, generation};
}

void AudioService::destroySource(AudioSourceId id) {
  Source* s = find(id);
  if (!s) return;
  // Must come before the slot is released, because endVoice updates this source's counters. A
  // second call with the same id is stopped by find, so a slot is not freed twice.
  stopAllOf(id.slot);
  s->alive = false;
  freeSources_.push_back(id.slot);
}

// Gives null for an id that is invalid, destroyed or from an earlier use of the slot. The pointer
// leads into sources_, so it lasts only until createSource grows that vector.
AudioService::Source* AudioService::find(AudioSourceId id) {
  if (!id.valid() || id.slot >= sources_.size()) return nullptr;
  Source& s = sources_[id.slot];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioService::Source* AudioService::find(AudioSourceId id) const {
  return const_cast<AudioService*>(this)->find(id);
}

// Setting the same clip again leaves it playing. A different one ends the main voice, while
// one-shots go on because each holds its own clip.
void AudioService::setClip(AudioSourceId id, AudioClipId clip) {
  Source* s = find(id);
  if (!s || s->clip == clip) return;
  if (s->mainVoice >= 0) endVoice(s->mainVoice, false);
  s->clip = clip;
}

AudioClipId AudioService::clip(AudioSourceId id) const {
  const Source* s = find(id);
  return s ? s->clip : AudioClipId{};
}

void AudioService::setVolume(AudioSourceId id, float volume) {
  Source* s = find(id);
  if (!s) return;
  s->volume = clampVolume(volume);
  regain(id.slot);
}

float AudioService::volume(AudioSourceId id) const {
  const Source* s = find(id);
  return s ? s->volume : 0.0f;
}

// Affects voices started later; startVoice copies the pitch, and a playing voice keeps its own.
// Within the limits, 1.234 becomes 1.23.
void AudioService::setPitch(AudioSourceId id, float pitch) {
  Source* s = find(id);
  if (!s) return;
  if (!(pitch == pitch)) pitch = 1;  // NaN
  // Whole hundredths, so the mixer can keep one resampled copy per pitch in use.
  s->pitch = std::round(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f) / 100.0f;
}

float AudioService::pitch(AudioSourceId id) const {
  const Source* s = find(id);
  return s ? s->pitch : 1.0f;
}

void AudioService::setLoop(AudioSourceId id, bool loop) {
  Source* s = find(id);
  if (!s || s->loop == loop) return;
  s->loop = loop;
  if (s->mainVoice < 0) return;
  Voice& v = voices_[static_cast<size_t>(s->mainVoice)];
  v.loop = loop;
  double length = clips_[static_cast<size_t>(v.clip.index)].length;
  // Passes the real seconds left in this pass: a 10 s clip at position 4 with pitch 1.5 has 6 /
  // 1.5 = 4 s to go.
  voiceLoopChanged(s->mainVoice, (length - v.position) / v.pitch);
}

bool AudioService::loop(AudioSourceId id) const {
  const Source* s = find(id);
  return s && s->loop;
}

void AudioService::setMute(AudioSourceId id, bool mute) {
  Source* s = find(id);
  if (!s || s->mute == mute) return;
  s->mute = mute;
  regain(id.slot);
}

bool AudioService::mute(AudioSourceId id) const {
  const Source* s = find(id);
  return s && s->mute;
}

// Restarts from the beginning. Unpausing first also resumes the source's paused one-shots, and
// without a clip the call only ends the old main voice.
void AudioService::play(AudioSourceId id) {
  Source* s = find(id);
  if (!s) return;
  if (s->paused) unpause(id);
  if (s->mainVoice >= 0) endVoice(s->mainVoice, false);
  if (!s->clip.valid()) return;
  int voice = startVoice(id.slot, s->clip, false, 1.0f);
  sources_[id.slot].mainVoice = voice;
}

// Ends one-shots as well as the main voice. The pause is cleared directly, as no voice is left to
// resume.
void AudioService::stop(AudioSourceId id) {
  Source* s = find(id);
  if (!s) return;
  stopAllOf(id.slot);
  s->paused = false;
}

// While a source is paused no voice starts on it: playOneShot refuses and play unpauses first.
// That is why startVoice need not set a paused flag.
void AudioService::pause(AudioSourceId id) {
  Source* s = find(id);
  if (!s || s->paused) return;
  s->paused = true;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.active && v.source == id.slot) {
      v.paused = true;
      voicePaused(static_cast<int>(i), true);
    }
  }
}

void AudioService::unpause(AudioSourceId id) {
  Source* s = find(id);
  if (!s || !s->paused) return;
  s->paused = false;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.active && v.source == id.slot) {
      v.paused = false;
      voicePaused(static_cast<int>(i), false);
    }
  }
}

bool AudioService::isPaused(AudioSourceId id) const {
  const Source* s = find(id);
  return s && s->paused;
}

// Looks at the main voice only; one-shots are counted by oneShotsPlaying.
bool AudioService::isPlaying(AudioSourceId id) const {
  const Source* s = find(id);
  return s && s->mainVoice >= 0 && !s->paused;
}

float AudioService::time(AudioSourceId id) const {
  const Source* s = find(id);
  if (!s || s->mainVoice < 0) return 0;
  return static_cast<float>(voices_[static_cast<size_t>(s->mainVoice)].position);
}

// The scale may exceed 1, as gainOf caps the product: master 0.5, volume 0.5 and scale 3 give
// 0.75. Negative and NaN become 0.
void AudioService::playOneShot(AudioSourceId id, AudioClipId clip, float volumeScale) {
  Source* s = find(id);
  if (!s || s->paused || !clip.valid() || clip.index >= static_cast<int>(clips_.size())) return;
  startVoice(id.slot, clip, true, volumeScale >= 0 ? volumeScale : 0.0f);
  sources_[id.slot].oneShots++;
}

int AudioService::oneShotsPlaying(AudioSourceId id) const {
  const Source* s = find(id);
  return s ? s->oneShots : 0;
}

void AudioService::setMasterVolume(float volume) {
  master_ = clampVolume(volume);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active) voiceGainChanged(static_cast<int>(i), gainOf(voices_[i]));
}

// ---- voices

float AudioService::gainOf(const Voice& v) const {
  const Source& s = sources_[v.source];
  if (s.mute) return 0;
  return std::min(1.0f, master_ * s.volume * v.volumeScale);
}

int AudioService::startVoice(std::uint32_t sourceSlot, AudioClipId clip, bool oneShot, float volumeScale) {
  int index;
  if (!freeVoices_.empty()) {
    index = freeVoices_.back();
    freeVoices_.pop_back();
  } else {
    index = static_cast<int>(voices_.size());
    voices_.emplace_back();
  }
  const Source& s = sources_[sourceSlot];
  Voice& v = voices_[static_cast<size_t>(index)];
  std::uint32_t generation = v.generation + 1;
  v = Voice{};
  v.active = true;
  v.generation = generation;
  v.oneShot = oneShot;
  // A one-shot does not loop even on a looping source, so it is sure to end and lower the count.
  v.loop = !oneShot && s.loop;
  v.source = sourceSlot;
  v.clip = clip;
  v.pitch = s.pitch;
  v.volumeScale = volumeScale;
  // Called last, because gainOf reads the source and volume scale set above.
  voiceStarted(index, gainOf(v));
  return index;
}

void AudioService::endVoice(int index, bool reachedEnd) {
  Voice& v = voices_[static_cast<size_t>(index)];
  if (!v.active) return;
  // Runs while the voice is still intact, before its channel is cleared and its slot offered for
  // reuse.
  voiceStopped(index, reachedEnd);
  Source& s = sources_[v.source];
  if (v.oneShot)
    --s.oneShots;
  else if (s.mainVoice == index)
    s.mainVoice = -1;
  v.active = false;
  v.channel = -1;
  freeVoices_.push_back(index);
}

void AudioService::stopAllOf(std::uint32_t sourceSlot) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].source == sourceSlot) endVoice(static_cast<int>(i), false);
}

void AudioService::regain(std::uint32_t sourceSlot) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].active && voices_[i].source == sourceSlot) voiceGainChanged(static_cast<int>(i), gainOf(voices_[i]));
}

void AudioService::update(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active || v.paused) continue;
    double length = clips_[static_cast<size_t>(v.clip.index)].length;
    // Position is in clip seconds: 2 s of real time at pitch 1.5 moves it by 3.
    v.position += static_cast<double>(dt) * v.pitch;
    if (v.position < length) continue;
    if (v.loop) {
      // Keeps the overshoot so the loop does not drift: a 2 s clip reaching 2.2 continues at 0.2.
      // A step spanning several passes still reports one wrap.
      v.position = std::fmod(v.position, length);
      voiceWrapped(static_cast<int>(i));
    } else {
      // Ending a voice only marks its slot free and never shrinks voices_, so the loop can go on.
      endVoice(static_cast<int>(i), true);
    }
  }
}

}  // namespace host
