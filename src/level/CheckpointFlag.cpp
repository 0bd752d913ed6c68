/*
 * Works as a latch: the first CheckpointReached sets `reached`, swaps the picture that Awake
 * looked up and plays the sound; later calls return at once.
 */
#include "level/CheckpointFlag.h"

#include "flow/SoundManager.h"

void CheckpointFlag::Awake() {
  if (!flag) flag = gameObject()->getComponentInChildren<host::SpriteRenderer>();
}

void CheckpointFlag::CheckpointReached() {
  if (reached) return;
  reached = true;
  if (host::SpriteRenderer* s = flag.get(); s && !reachedSprite.empty()) s->setSprite(reachedSprite);
  if (SoundManager* sound = SoundManager::Instance.get())
    SoundManager::PlaySfx(sound->soundCheckpoint, sound->soundCheckpointVolume);
}
