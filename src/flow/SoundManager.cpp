#include "flow/SoundManager.h"

#include "flow/GameSettings.h"
#include "host/core/GameObject.h"
#include "host/core/Random.h"

void SoundManager::operations(host::OpTable<SoundManager>& t) { t("PauseMusic", &SoundManager::PauseMusic); }

void SoundManager::Awake() {
  Instance = this;
  musicAudio = gameObject()->addComponent<host::AudioSource>();
  musicAudio->setLoop(true);
  soundFx = gameObject()->addComponent<host::AudioSource>();
  MusicVolume(0.5f);
  SoundVolume(1.0f);
}

// Clears Instance only if no other manager has taken it over since.
void SoundManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

// The volumes the game sets (the switches, the level's music level) are kept as they are set; the
// channels play them scaled by the player's own volume settings.
float SoundManager::MusicVolume() {
  SoundManager* s = Instance.get();
  return s && s->musicAudio ? s->musicVolume_ : 0.0f;
}
void SoundManager::MusicVolume(float volume) {
  if (SoundManager* s = Instance.get(); s && s->musicAudio) {
    s->musicVolume_ = volume;
    s->musicAudio->setVolume(volume * GameSettings::MusicFactor());
  }
}
float SoundManager::SoundVolume() {
  SoundManager* s = Instance.get();
  return s && s->soundFx ? s->soundVolume_ : 0.0f;
}
void SoundManager::SoundVolume(float volume) {
  if (SoundManager* s = Instance.get(); s && s->soundFx) {
    s->soundVolume_ = volume;
    s->soundFx->setVolume(volume * GameSettings::SoundFactor());
  }
}
void SoundManager::ApplyPlayerVolumes() {
  MusicVolume(MusicVolume());
  SoundVolume(SoundVolume());
}

void SoundManager::PlaySfx(const host::AudioClip& clip) { PlaySfx(clip, 1.0f); }
void SoundManager::PlaySfx(const host::AudioClip& clip, float volume) {
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, s->soundFx.get(), volume);
}
void SoundManager::PlaySfx(const std::vector<host::AudioClip>& clips) { PlaySfx(clips, 1.0f); }
// The early return also means that no random number is drawn when nothing can be played.
void SoundManager::PlaySfx(const std::vector<host::AudioClip>& clips, float volume) {
  if (!Instance || clips.empty()) return;
  PlaySfx(clips[static_cast<size_t>(host::Random::range(0, static_cast<int>(clips.size())))], volume);
}

void SoundManager::PlayMusicAtVolume(const host::AudioClip& clip, float /*volume*/) {
  // The channel keeps its own volume: that is the music switch.
  if (SoundManager* s = Instance.get()) s->PlaySound(clip, s->musicAudio.get());
}

// The loop setting stays on the channel afterwards, as the overload that takes a volume does not
// change it.
void SoundManager::PlayMusic(const host::AudioClip& clip, bool loop) {
  SoundManager* s = Instance.get();
  if (!s || !s->musicAudio) return;
  s->musicAudio->setLoop(loop);
  s->PlaySound(clip, s->musicAudio.get());
}

// The float argument selects the volume overload, so looping stays as it was.
void SoundManager::PlayGameMusic() {
  if (SoundManager* s = Instance.get()) PlayMusic(s->musicsGame, s->musicsGameVolume);
}

void SoundManager::ResetMusic() {
  SoundManager* s = Instance.get();
  if (!s || !s->musicAudio) return;
  s->musicAudio->stop();
  s->musicAudio->play();
}

void SoundManager::Click() {
  if (SoundManager* s = Instance.get()) PlaySfx(s->soundClick, 1.0f);
}

void SoundManager::PauseMusic(bool isPause) {
  if (musicAudio) musicAudio->setMute(isPause);
}

void SoundManager::PlaySound(const host::AudioClip& clip, host::AudioSource* channel) {
  PlaySound(clip, channel, 1.0f);
}

void SoundManager::PlaySound(const host::AudioClip& clip, host::AudioSource* channel, float volume) {
  if (clip.empty() || !channel) return;
  if (channel == musicAudio.get()) {
    channel->setClip(clip);
    channel->play();
    return;
  }
  channel->playOneShot(clip, soundFx->volume * volume);
}
