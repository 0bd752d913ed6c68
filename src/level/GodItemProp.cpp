/*
 * Gives the player god mode or stored charges on touch, then removes the whole object.
 */
#include "level/GodItemProp.h"

#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

void GodItemProp::OnTriggerEnter2D(host::Collider2D* other) {
  if (isWorked) return;
  Player* player = level::PlayerOf(other);
  if (!player) return;
  // Set before the effect, so another trigger call before the removal cannot grant it twice.
  isWorked = true;
  if (useImmediately)
    player->InitGodmode();
  else
    GlobalValue::storeGod(level::SaturatingAdd(GlobalValue::storeGod(), numberAddIfNoUseImmediately));
  SoundManager::PlaySfx(sound);
  host::Engine::instance().destroy(gameObject());
}
