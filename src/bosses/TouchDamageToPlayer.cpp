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
  // The trigger may sit on a child: the hurting object is the one that can be shot down.
  ICanTakeDamage* self = gameObject()->getComponentInParent<ICanTakeDamage>();
  auto* selfComponent = dynamic_cast<Component*>(self);
  GameObject* by = selfComponent ? selfComponent->gameObject() : gameObject();
  player->TakeDamage(damage, {0, 0}, by, {0, 0, 0});
  if (breakOnTouch && self) self->TakeDamage(0, {0, 0}, player->gameObject(), {0, 0, 0});
}
