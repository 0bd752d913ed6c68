/*
 * Each frame moves the object along the straight line to the player, keeping its own z.
 */
#include "level/Star.h"

#include <cmath>

#include "host/core/Time.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

void Star::Update() {
  Player* player = level::ScenePlayer();
  if (!player) return;
  const host::Vec3 here = transform().position();
  const host::Vec3 target = player->transform().position();
  const float dx = target.x - here.x, dy = target.y - here.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // With speed 2 and 3 pulls, a 0.02 s frame covers 0.12 units.
  const float step = currentSpeed() * host::Time::deltaTime();
  // Landing on the target avoids overshooting it and keeps a zero distance out of the division
  // below.
  if (distance <= step || distance == 0) {
    transform().setPosition({target.x, target.y, here.z});
    return;
  }
  transform().setPosition({here.x + dx / distance * step, here.y + dy / distance * step, here.z});
}
