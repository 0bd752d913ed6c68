/*
 * Passes trigger contacts to the linked player, whose ZoneEnter and ZoneStay decide what they do.
 */
#include "player/PlayerTriggerZone.h"

#include "host/components/Physics2D.h"
#include "host/core/Log.h"
#include "player/Player.h"

void PlayerTriggerZone::Awake() {
  if (!player) player = gameObject()->getComponentInParent<Player>();
  if (!player)
    host::Log::error("PlayerTriggerZone on '" + gameObject()->path() + "': no Player on the object or above it");
}

void PlayerTriggerZone::OnTriggerEnter2D(host::Collider2D* other) {
  if (Player* p = player.get()) p->ZoneEnter(other);
}

// Repeats while contact lasts, so an item touched while not playing can still be collected once
// play resumes.
void PlayerTriggerZone::OnTriggerStay2D(host::Collider2D* other) {
  if (Player* p = player.get()) p->ZoneStay(other);
}
