#pragma once
// Hurts the player when the object's trigger touches it, once per touch, and then breaks the
// object as a shot-down one (its own TakeDamage): the thrown stone's contact damage. The player is
// told the object itself is the instigator, so its knock-back points away from the stone.
#include "host/core/Component.h"

class TouchDamageToPlayer : public host::Component {
 public:
  int damage = 30;
  bool breakOnTouch = true;  // the object takes the hit itself afterwards (a stone shatters)

  template <class V>
  void fields(V& v) {
    v("damage", damage, host::FieldRange{0, 1000000});
    v("breakOnTouch", breakOnTouch);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
