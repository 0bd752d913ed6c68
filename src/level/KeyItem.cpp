/*
 * Sets the game manager's key flag on the player's first touch and then removes the item, which is
 * used up even when there is no manager.
 */
#include "level/KeyItem.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"

void KeyItem::OnTriggerEnter2D(host::Collider2D* other) {
  if (isTaken || !level::PlayerOf(other)) return;
  isTaken = true;
  level::PlaceEffect(effect.get(), transform().position());
  SoundManager::PlaySfx(sound);
  if (GameManager* gm = GameManager::Instance.get()) gm->isHasKey(true);
  host::Engine::instance().destroy(gameObject());
}
