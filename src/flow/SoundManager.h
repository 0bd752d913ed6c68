#pragma once
// The scene's two sound channels (looping music, one-shot effects) and its named game-flow clips.
// Every scene has its own sound manager; its play operations are static so any object can play a
// sound without holding a reference. A missing clip makes every play a no-op. The volume of the
// effects channel is the global effects volume (SoundVolume), that of the music channel the music
// volume (MusicVolume); the menus' sound switches set them.
#include <concepts>
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class SoundManager : public host::Component {
 public:
  static inline host::Ref<SoundManager> Instance;

  host::AudioClip beginSoundInMainMenu;
  host::AudioClip musicsMenu;
  float musicMenuVolume = 0.5f;
  host::AudioClip musicWorldChoose;
  host::AudioClip musicLevelChoose;
  host::AudioClip musicsGame;
  float musicsGameVolume = 0.5f;
  host::AudioClip musicFinishPanel;
  host::AudioClip soundPurchased;
  host::AudioClip soundUpgrade;
  host::AudioClip soundNotEnoughCoin;
  host::AudioClip soundClick;
  host::AudioClip soundGamefinish;
  host::AudioClip soundGameover;
  host::Ref<host::AudioSource> musicAudio;  // the music channel, made when the object is created
  host::Ref<host::AudioSource> soundFx;     // the effects channel
  host::AudioClip soundCheckpoint;
  float soundCheckpointVolume = 0.5f;
  host::AudioClip soundTimeLess;
  float soundTimeLessVolume = 0.5f;
  host::AudioClip soundTimeUp;
  float soundTimeUpVolume = 0.5f;

  template <class V>
  void fields(V& v) {
    v("beginSoundInMainMenu", beginSoundInMainMenu);
    v("musicsMenu", musicsMenu);
    v("musicMenuVolume", musicMenuVolume, host::FieldRange{0, 1});
    v("musicWorldChoose", musicWorldChoose);
    v("musicLevelChoose", musicLevelChoose);
    v("musicsGame", musicsGame);
    v("musicsGameVolume", musicsGameVolume, host::FieldRange{0, 1});
    v("musicFinishPanel", musicFinishPanel);
    v("soundPurchased", soundPurchased);
    v("soundUpgrade", soundUpgrade);
    v("soundNotEnoughCoin", soundNotEnoughCoin);
    v("soundClick", soundClick);
    v("soundGamefinish", soundGamefinish);
    v("soundGameover", soundGameover);
    v("soundCheckpoint", soundCheckpoint);
    v("soundCheckpointVolume", soundCheckpointVolume, host::FieldRange{0, 1});
    v("soundTimeLess", soundTimeLess);
    v("soundTimeLessVolume", soundTimeLessVolume, host::FieldRange{0, 1});
    v("soundTimeUp", soundTimeUp);
    v("soundTimeUpVolume", soundTimeUpVolume, host::FieldRange{0, 1});
  }

  void Awake() override;
  void OnDestroy() override;

  // ---- Static operations; all act on Instance and do nothing without one.
  static float MusicVolume();
  static void MusicVolume(float volume);
  static float SoundVolume();
  static void SoundVolume(float volume);
  // Sets the channels again after the player changed the volume settings.
  static void ApplyPlayerVolumes();

  // A one-shot on the effects channel at volume scale SoundVolume (x volume).
  static void PlaySfx(const host::AudioClip& clip);
  static void PlaySfx(const host::AudioClip& clip, float volume);
  // One clip of the list at random; nothing for an empty list.
  static void PlaySfx(const std::vector<host::AudioClip>& clips);
  static void PlaySfx(const std::vector<host::AudioClip>& clips, float volume);

  // Makes clip the music channel's current clip and starts it from the beginning. The channel
  // keeps its own volume: the volume argument is not applied.
  template <class F>
    requires std::floating_point<F> || (std::integral<F> && !std::same_as<F, bool>)
  static void PlayMusic(const host::AudioClip& clip, F volume) {
    PlayMusicAtVolume(clip, static_cast<float>(volume));
  }
  static void PlayMusicAtVolume(const host::AudioClip& clip, float volume);
  // Sets the music channel's looping, then plays clip on it as above.
  static void PlayMusic(const host::AudioClip& clip, bool loop);
  static void PlayGameMusic();
  static void ResetMusic();
  static void Click();

  // Mutes or unmutes the music channel; the music runs on while muted.
  void PauseMusic(bool isPause);

  static void operations(host::OpTable<SoundManager>& t);

 private:
  void PlaySound(const host::AudioClip& clip, host::AudioSource* channel);
  float musicVolume_ = 0.5f, soundVolume_ = 1.0f;  // as the game set them, before the player's scale
  void PlaySound(const host::AudioClip& clip, host::AudioSource* channel, float volume);
};
