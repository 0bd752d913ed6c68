#pragma once
// The spread attack: a one-shot emitter that, once switched on, fires numberBullet projectiles
// evenly round itself (the first to the right, then counter-clockwise), then switches itself off
// (which gives a pooled emitter back to the pool). Take it from the pool switched off, place it,
// then switch it on: it fires in its next frame from where it is then.
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class SpreadBullet : public host::Component {
 public:
  int numberBullet = 10;
  int damagePerBullet = 50;
  host::Ref<host::GameObject> projectile;  // a Projectile template, from the spawn pool
  float bulletSpeed = 5;                   // units/s

  template <class V>
  void fields(V& v) {
    v("numberBullet", numberBullet, host::FieldRange{-1, 360});
    v("damagePerBullet", damagePerBullet, host::FieldRange{0, 1000000});
    v("projectile", projectile);
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool armed_ = false;  // switched on and not fired yet
};
