#include "bosses/TouchDamageToPlayer.h"

#include "common/ICanTakeDamage.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "player/Player.h"

using namespace host;

void TouchDamageToPlayer::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !gameObject()->activeInHierarchy()) return;
  auto* player = other->gameObject()->getComponent<::Player>();
  if (!player || !player->isPlaying()) return;
  player->TakeDamage(damage, {0, 0}, gameObject(), {0, 0, 0});
  if (!breakOnTouch) return;
  // The shot-down path of the object (or of its parent, for a trigger on a child).
  ICanTakeDamage* self = gameObject()->getComponent<ICanTakeDamage>();
  if (!self) self = gameObject()->getComponentInParent<ICanTakeDamage>();
  if (self) self->TakeDamage(0, {0, 0}, player->gameObject(), {0, 0, 0});
}
