/*
 * A one-shot trigger: the first player contact marks the item taken, plays the sound, boosts the
 * player, places the effect and destroys the object.
 */
#include "level/SpeedItem.h"

#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

void SpeedItem::OnTriggerEnter2D(host::Collider2D* other) {
  if (isTaken) return;
  Player* player = level::PlayerOf(other);
  // Other colliders leave the item untaken.
  if (!player) return;
  isTaken = true;
  SoundManager::PlaySfx(sound, soundVolume);
  player->SpeedBoost(mulSpeed, time, allowShadowEffect);
  level::PlaceEffect(Effect.get(), transform().position());
  host::Engine::instance().destroy(gameObject());
}
