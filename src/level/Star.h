#pragma once
// Pulls one coin straight to the player while the magnet works. The magnet gives a coin one
// Star and strengthens it by `speed` on every physics step the coin spends in its zone, so a
// held coin comes ever faster; the magnet removes its Stars when it stops.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class Star : public host::Component {
 public:
  float speed = 2;  // units/s added by each pull
  int pulls = 0;    // the physics steps the coin was pulled for

  template <class V>
  void fields(V& v) {
    v("speed", speed, host::FieldRange{0, 1000});
  }

  void Pull() { ++pulls; }
  float currentSpeed() const { return speed * static_cast<float>(pulls); }
  void Update() override;
};
