#pragma once
// Anything that can be hurt: the player, enemies, bosses, breakable level objects and the dart
// itself (it can be shot down). Attackers look this up on the object they touched and pass their
// own object as instigator; force is a push the target may use; hitPoint is (0, 0, 0) when the
// attacker has none.
#include "host/core/Math.h"

namespace host {
class GameObject;
}

class ICanTakeDamage {
 public:
  virtual ~ICanTakeDamage() = default;
  virtual void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) = 0;
};
