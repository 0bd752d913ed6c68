#pragma once
// A stone that tumbles when it lands: on its first collision it raises dust, shakes the camera,
// thuds and is pushed over at a point above its centre, so it tips and rolls on as a plain body.
// Its damage zones (children) hurt only while it moves faster than 1 unit/s, and it is removed
// once it has fallen below the camera's lower limit.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class SmartFallingStone : public host::Component {
 public:
  float torgeForce = 100;
  host::Vec2 addForcePosition{0, 0.5f};
  host::Ref<host::GameObject> hitGroundFX;
  host::AudioClip soundHitGround;
  bool playEarthQuakeOnHit = true;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1;
  bool isWorked = false;

  static constexpr float kHurtSpeed = 1;  // units/s

  template <class V>
  void fields(V& v) {
    v("torgeForce", torgeForce);
    v("addForcePosition", addForcePosition);
    v("hitGroundFX", hitGroundFX);
    v("soundHitGround", soundHitGround);
    v("playEarthQuakeOnHit", playEarthQuakeOnHit);
    v("_eqTime", _eqTime, host::FieldRange{0, 60});
    v("_eqSpeed", _eqSpeed, host::FieldRange{0, 1000});
    v("_eqSize", _eqSize, host::FieldRange{0, 100});
  }

  void FixedUpdate() override;
  void OnCollisionEnter2D(const host::Collision2D& collision) override;

 private:
  void SetHurting(bool on);
  int hurting_ = -1;  // whether the zones are on; -1 not set yet
};
