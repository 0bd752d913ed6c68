#pragma once
// Hurts the player when the object's trigger touches it, once per touch, and then breaks the
// object as a shot-down one (its own TakeDamage): the thrown stone's contact damage. The trigger
// may be on a child; the instigator the player is told of is the object that can be shot down
// (the stone), so the knock-back points away from it and the trace names it.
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
