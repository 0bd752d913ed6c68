#pragma once
// Hurts the player when it comes within `radius` of the object, once per touch, and then breaks
// the object as a shot-down one (its own TakeDamage): the thrown stone's contact damage. The
// player is told the object is the instigator, so its knock-back points away from it and the
// trace names it.
//
// The touch is a small overlap query each frame rather than a trigger: a flock of stones closing
// in on the player would otherwise report every pair of stones that overlap each other.
#include <cstdint>

#include "host/core/Component.h"

class TouchDamageToPlayer : public host::Component {
 public:
  int damage = 30;
  float radius = 0.35f;      // units round the object's position
  bool breakOnTouch = true;  // the object takes the hit itself afterwards (a stone shatters)

  template <class V>
  void fields(V& v) {
    v("damage", damage, host::FieldRange{0, 1000000});
    v("radius", radius, host::FieldRange{0.01, 100});
    v("breakOnTouch", breakOnTouch);
  }

  void Awake() override;
  void OnEnable() override { touching_ = false; }
  void Update() override;

 private:
  bool touching_ = false;
  uint32_t playerMask_ = 0;
};
