#pragma once
// Throws the object it sits on: when the object is created its body gets a random velocity
// between `minForce` and `maxForce`, and the object is removed `timeToLive` seconds later. An
// object without a physics body is left where it was placed (with one log line) and still
// removed in time.
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class SpawnItem : public host::Component {
 public:
  float timeToLive = 5;  // seconds
  host::Vec2 minForce;   // units/s
  host::Vec2 maxForce;
  host::Ref<host::Rigidbody2D> rig;

  template <class V>
  void fields(V& v) {
    v("timeToLive", timeToLive, host::FieldRange{0, 3600});
    v("minForce", minForce);
    v("maxForce", maxForce);
    v("rig", rig);
  }

  void Start() override;
};
