/*
 * Passes this item's time to the level's Magnet on the player's first touch; the flag is set
 * first, so further colliders do not restart the timer.
 */
#include "level/MagnetItem.h"

#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"
#include "level/Magnet.h"

void MagnetItem::OnTriggerEnter2D(host::Collider2D* other) {
  if (isTaken || !level::PlayerOf(other)) return;
  isTaken = true;
  SoundManager::PlaySfx(sound, soundVolume);
  level::PlaceEffect(Effect.get(), transform().position());
  if (Magnet* magnet = Magnet::Instance.get()) magnet->ActiveMagnet(timeUse);
  host::Engine::instance().destroy(gameObject());
}
