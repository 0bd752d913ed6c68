#pragma once
// Small helpers the level objects share: who touched a zone, and where effects come from.
#include "host/core/GameObject.h"
#include "host/core/Math.h"

namespace host {
class Collider2D;
}
class Player;

namespace level {

// The player whose solid box or trigger zone this collider is, or nullptr (the player's other
// children, such as the magnet's field, are not the player).
Player* PlayerOf(host::Collider2D* other);

// The level's player: the game manager's, else the one in the scene; nullptr when none.
Player* ScenePlayer();

// a + b, held within the int range (stored totals must not wrap round).
int SaturatingAdd(int a, int b);

// Shows a copy of the effect template at `at`: from the spawn pool when the scene has one (the
// template is pooled on first use), else as a plain copy. Nothing for a null template.
void PlaceEffect(host::GameObject* effect, host::Vec3 at);

}  // namespace level
