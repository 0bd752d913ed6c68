#pragma once
// The tornado attack: a one-shot emitter that, once switched on, fires one projectile to the
// right and, with TA_twoDirection, a second to the left, then switches itself off (which gives a
// pooled emitter back to the pool). Its creator places it switched off, calls Init, then switches
// it on; it fires in its next frame.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class TornadoBullet : public host::Component {
 public:
  bool TA_twoDirection = true;
  int damagePerBullet = 50;
  host::Ref<host::GameObject> projectile;  // a Projectile template, from the spawn pool
  float bulletSpeed = 5;                   // units/s
  host::AudioClip sound;

  template <class V>
  void fields(V& v) {
    v("TA_twoDirection", TA_twoDirection);
    v("damagePerBullet", damagePerBullet, host::FieldRange{0, 1000000});
    v("projectile", projectile);
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
    v("sound", sound);
  }

  void Init(bool _TA_twoDirection, int _damagePerBullet, float _bulletSpeed);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool armed_ = false;  // switched on and not fired yet
};
