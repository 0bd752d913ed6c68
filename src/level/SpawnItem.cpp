/*
 * Start does all the work once: it sets the body's velocity and schedules the removal.
 */
#include "level/SpawnItem.h"

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Random.h"

using namespace host;

void SpawnItem::Start() {
  if (!rig) rig = getComponent<Rigidbody2D>();
  if (Rigidbody2D* body = rig.get()) {
    // Each axis is drawn separately, so the direction varies as well as the speed.
    body->setVelocity({Random::range(minForce.x, maxForce.x), Random::range(minForce.y, maxForce.y)});
  } else {
    Log::warning("SpawnItem on '" + gameObject()->path() + "': no Rigidbody2D, placed without the throw");
  }
  Engine::instance().destroy(gameObject(), timeToLive);
}
