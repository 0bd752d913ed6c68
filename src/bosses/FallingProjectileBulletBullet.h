#pragma once
// One spike of a falling row. It hangs still until its row launches it, then flies along its own
// x axis (drawn along +x, so a launch straight down turns it by -90 degrees). It ends at the
// first thing on its target layers that it meets, found by a cast from where it was to where it
// is each frame, so a fast spike cannot pass through a thin plank; it also ends below the
// camera's lower limit and `lifeTime` seconds after its launch. While falling it can be shot down.
#include "common/ICanTakeDamage.h"
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class FallingProjectileBullet;

class FallingProjectileBulletBullet : public host::Component, public ICanTakeDamage {
 public:
  LayerMaskField targetLayer;
  float speed = 1;  // units/s, replaced by the launch
  host::Ref<host::GameObject> ExplosionFX;
  host::AudioClip soundExplosion;
  int damageToGive = 100;
  float reach = 0.4f;     // units from the spike's origin to its tip, along its x axis
  float lifeTime = 5;     // s after the launch

  host::Vec2 direction;
  host::Ref<host::GameObject> Owner;  // the row that made it
  bool allowMoving = false;

  template <class V>
  void fields(V& v) {
    v("targetLayer", targetLayer);
    v("speed", speed, host::FieldRange{0, 1000});
    v("ExplosionFX", ExplosionFX);
    v("soundExplosion", soundExplosion);
    v("damageToGive", damageToGive, host::FieldRange{0, 1000000});
    v("reach", reach, host::FieldRange{0, 10});
    v("lifeTime", lifeTime, host::FieldRange{0.1, 60});
  }

  // Launches the spike along `_direction` at `_speed`; `owner` is the row.
  void Action(host::Vec2 _direction, float _speed, host::GameObject* owner);
  // Shot down (only while falling): the blast effect, no sound, and the spike ends.
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;

  void OnEnable() override;
  void Update() override;

 private:
  bool MetTarget(host::GameObject* other) const;
  void Hit(host::GameObject* other);
  void End(bool blast);
  host::Vec2 tip() const;
  host::Vec2 lastTip_;
  float endAt_ = 0;  // game clock
};
