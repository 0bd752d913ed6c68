#include "level/TeleportPoint.h"

#include "host/components/Physics2D.h"
#include "level/LevelObjects.h"
#include "level/Teleport.h"
#include "player/Player.h"

void TeleportPoint::Awake() {
  if (!Teleport) Teleport = gameObject()->getComponentInParent<::Teleport>();
}

void TeleportPoint::OnTriggerEnter2D(host::Collider2D* other) {
  ::Teleport* pair = Teleport.get();
  if (!pair || !other) return;
  const host::Vec2 here = transform().position();
  if (Player* player = level::PlayerOf(other)) {
    // The solid box and the zone arrive in the same step: one teleport, and none on arrival.
    if (player->isPlaying() && !player->isTeleporting()) pair->TeleportPlayer(here);
    return;
  }
  if (host::Rigidbody2D* body = other->attachedRigidbody(); body && body->bodyType() == host::RigidbodyType::Dynamic)
    pair->TeleportObj(here, body->gameObject());
}
