#pragma once
// The sound and music switches shared by the level menus and the main menu: each flips its
// process-wide switch, sets its channel's volume and shows its icon's on or off picture.
#include <string>

#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/ui/UiImage.h"

namespace ui {

struct SwitchIcons {
  host::UiImage* sound;
  host::UiImage* music;
  const std::string &soundOn, &soundOff, &musicOn, &musicOff;
  void show() const {
    if (sound) sound->setSprite(GlobalValue::isSound ? soundOn : soundOff);
    if (music) music->setSprite(GlobalValue::isMusic ? musicOn : musicOff);
  }
};

inline void TurnSound(const SwitchIcons& icons) {
  GlobalValue::isSound = !GlobalValue::isSound;
  icons.show();
  SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  SoundManager::Click();  // after the switch: heard when the sound goes on, not when it goes off
}

inline void TurnMusic(const SwitchIcons& icons) {
  SoundManager::Click();  // the effects channel, whatever the music switch
  GlobalValue::isMusic = !GlobalValue::isMusic;
  icons.show();
  const float on = SoundManager::Instance ? SoundManager::Instance->musicsGameVolume : 1.0f;
  SoundManager::MusicVolume(GlobalValue::isMusic ? on : 0.0f);
}

}  // namespace ui
