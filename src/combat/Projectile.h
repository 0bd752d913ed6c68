#pragma once
// The base of every projectile: the player's darts, enemy bullets and arrows. It keeps the flight
// bookkeeping (owner, launch direction, speed, damage) and, once per frame after the projectile
// has moved, casts a line from where it was at the end of the last frame to where it is now and
// sorts what the line met: darts of the same thrower are ignored, damageable targets are hurt,
// anything else (walls, damageable projectiles) is an obstacle.
//
// Projectiles come from the spawn pool: a launcher takes a copy, places it, calls Initialize and
// switches it on. Initialize puts the copy back to its template's speed and layers before it
// applies the launch values, so whatever a previous flight did to it (a melee reflection turns it
// around and lets it hit enemies) does not carry over into the next one.
#include "common/LayerMaskField.h"
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class ICanTakeDamage;

class Projectile : public host::Component {
 public:
  float Speed = 10;  // units/s; negative after a melee reflection
  int Damage = 50;
  LayerMaskField LayerCollision;
  bool isPower = false;
  bool isUseRadar = false;  // the homing search is on
  bool isDetect = false;    // a homing target was found
  float radarRadius = 3;    // units: radius and reach of the homing search
  host::Ref<host::GameObject> target;
  float originalSpeed = 10;
  bool newSpeed = false;
  host::Vec2 lastPosition;

  template <class V>
  void fields(V& v) {
    v("Speed", Speed, host::FieldRange{0, 1000});
    v("Damage", Damage, host::FieldRange{0, 1000000});
    v("LayerCollision", LayerCollision);
    v("radarRadius", radarRadius, host::FieldRange{0, 1000});
  }

  host::GameObject* Owner() const { return owner_.get(); }
  host::Vec2 Direction() const { return direction_; }
  host::Vec2 InitialVelocity() const { return initialVelocity_; }

  // Sets the projectile up for a flight; call it after placing the copy. A negative damage keeps
  // the template's; a speed of 0 or less flies at the template's speed.
  void Initialize(host::GameObject* owner, host::Vec2 direction, host::Vec2 initialVelocity, bool powerBullet,
                  bool _isUseRadar, int damage, float speed);

  // Puts `copies` copies of a projectile template in the level's spawn pool, with enough of the
  // effects its end places (spark, burst) for all of them. Templates already pooled are left as
  // they are, so every launcher can call this at start.
  static void Preload(host::GameObject* projectileTemplate, int copies);
  // Pools `copies` copies of an effect template unless it is pooled already.
  static void PreloadEffect(host::GameObject* effectTemplate, int copies);

  // The effects this kind of projectile places when it ends; Preload pools them.
  virtual void PreloadEffects(int /*copies*/) const {}

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;      // the contact check; derived steps move first, then call it
  void LateUpdate() override;  // remembers the position for the next frame's cast

 protected:
  virtual void OnInitialized() {}
  virtual void OnNotCollideWith(const host::RaycastHit2D& /*hit*/) {}
  virtual void OnCollideOwner() {}
  virtual void OnCollideTakeDamage(const host::RaycastHit2D& /*hit*/, ICanTakeDamage& /*target*/) {}
  virtual void OnCollideOther(const host::RaycastHit2D& /*hit*/) {}

  // The line cast from the last position to the current one, and the sorting of its hits.
  void CheckContacts();
  void ContactTarget(std::span<const host::RaycastHit2D> hits);
  // True when `owner` is the player's object (darts of the player shake the camera on a hit).
  bool OwnedByPlayer() const;

 private:
  host::Ref<host::GameObject> owner_;
  host::Vec2 direction_{1, 0};
  host::Vec2 initialVelocity_;
  // What the template was made with; Initialize restores them before each flight.
  float templateSpeed_ = 10;
  uint32_t templateLayers_ = 0;
  // The homing search starts a moment after launch (game clock); < 0: not asked for.
  float radarAt_ = -1;
};
