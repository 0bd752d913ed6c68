#pragma once
// The arrow of the enemies' ballistic launcher: thrown with a velocity and a gravity scale, moved
// by the physics from then on. It kills whatever damageable thing it hits; against anything else
// it sticks (riding along with what it hit when `parentToHitObject`) and explodes 3 s later.
// Only its first contact counts: later ones, in the same cast or while it rides a moving object,
// change nothing.
#include "combat/Projectile.h"
#include "common/IListener.h"
#include "host/components/Audio.h"

class ArrowProjectile : public Projectile, public IListener {
 public:
  bool parentToHitObject = false;
  bool destroyWhenContact = false;  // end at once on contact instead of after the delay
  host::Ref<host::GameObject> DestroyEffect;
  host::AudioClip soundHitEnemy;
  float soundHitEnemyVolume = 0.5f;
  host::AudioClip soundHitNothing;
  float soundHitNothingVolume = 0.5f;
  host::Ref<host::GameObject> _grenade;  // a template carrying a Grenade: the explosion
  int explosionDamage = 0;
  float explosionRadius = 0;  // units

  bool isHit = false;
  bool isStop = false;

  template <class V>
  void fields(V& v) {
    Projectile::fields(v);
    v("parentToHitObject", parentToHitObject);
    v("destroyWhenContact", destroyWhenContact);
    v("DestroyEffect", DestroyEffect);
    v("soundHitEnemy", soundHitEnemy);
    v("soundHitEnemyVolume", soundHitEnemyVolume, host::FieldRange{0, 1});
    v("soundHitNothing", soundHitNothing);
    v("soundHitNothingVolume", soundHitNothingVolume, host::FieldRange{0, 1});
    v("_grenade", _grenade);
    v("explosionDamage", explosionDamage, host::FieldRange{0, 1000000});
    v("explosionRadius", explosionRadius, host::FieldRange{0, 1000});
  }

  static constexpr float kStuckTime = 3;      // s an arrow stays in a wall before it explodes
  static constexpr float kShotDownDelay = 1;  // s between being hit by a blast and exploding

  void Init(host::Vec2 velocityForce, float gravityScale);
  // Hit by something: explodes after kShotDownDelay, or at once for the overload with a 2D point.
  void TakeDamage(float damage, host::Vec2 force, host::Vec2 hitPoint, host::GameObject* instigator, host::Vec3 point);
  void TakeDamage(float damage, host::Vec2 force, host::Vec2 hitPoint, host::GameObject* instigator, host::Vec2 point);

  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }

  void PreloadEffects(int copies) const override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 protected:
  void OnCollideTakeDamage(const host::RaycastHit2D& hit, ICanTakeDamage& target) override;
  void OnCollideOther(const host::RaycastHit2D& hit) override;

 private:
  void StartEnd(float delay);
  host::Coroutine EndCo(float delay);
  host::Ref<host::Rigidbody2D> body_;
  bool ending_ = false;
};
