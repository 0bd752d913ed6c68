#pragma once
// How the boss shots take their copies from the level's spawn pool. On top of the pool itself:
//   - a template missing from the pool gives the pool's error line once, not at every shot;
//   - a copy still in use when its turn comes again (a pool smaller than the shots alive at once)
//     is taken over all the same, as the pool does, but that is logged once per template, since
//     a shot then vanishes in mid-air: the pool entry wants more copies;
//   - a copy is always handed out switched off, so that the caller places and sets it up before
//     its activation hook runs (an emitter fires in it).
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class Player;

namespace shotpool {

// The level's player (through the game manager); nullptr when there is none.
::Player* levelPlayer();

// The next copy of `source`, switched off; nullptr when the template is missing from the pool.
host::GameObject* take(host::GameObject* source);

// A pooled copy of an effect template (a break puff, a blast) switched on at `at`; nothing when
// no template is given or it is missing from the pool.
void placeEffect(host::GameObject* source, host::Vec3 at);

// A pooled copy of a projectile template, placed at `at`, launched along the unit vector at
// `degrees` (0 = right, counter-clockwise) by `owner` with `damage` and `speed`, and switched on.
// False when the template is missing from the pool (nothing is fired then).
bool fireProjectile(host::GameObject* source, host::GameObject* owner, host::Vec2 at, float degrees, int damage,
                    float speed);

}  // namespace shotpool
