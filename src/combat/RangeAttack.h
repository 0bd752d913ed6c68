#pragma once
// The player's darts. Fire decides whether a throw is allowed (the stock in the saved progress,
// one rate shared by both kinds), spends the stock, and after `fireDelay` lays out the darts in a
// fan from the fire point: one normal dart (three after the triple-dart pick-up) or five power
// darts, which can home in on targets and explode when they end.
#include "common/IPlayerAttacks.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class RangeAttack : public host::Component, public IRangeAttack {
 public:
  host::Ref<host::GameObject> FirePoint;
  bool standToFire = true;  // a throw from the ground holds the player still...
  float standTime = 0.1f;   // ...for this many seconds
  float fireDelay = 0;      // s between an accepted throw and the darts' appearance
  float fireRate = 0;       // minimum s of game time between two throws of either kind
  bool inverseDirection = false;
  float bulletSpeed = 10;  // units/s, handed to every dart
  int extraDamage = 0;     // from the "dart" upgrade, at start
  int normalSpeadBullet = 1;
  host::Ref<host::GameObject> Projectile;  // the normal dart template
  int normalDamage = 30;
  bool useTrack = false;  // power darts home in on targets
  int speadBullet = 5;
  host::Ref<host::GameObject> ProjectilePower;
  int powerDamage = 30;
  host::AudioClip soundAttack;
  // Copies of each dart template put in the level's spawn pool at start.
  int poolCopies = 15;

  // Game time from which the next throw is allowed; the first throw is never held back.
  float nextFire = -1e9f;

  template <class V>
  void fields(V& v) {
    v("FirePoint", FirePoint);
    v("standToFire", standToFire);
    v("standTime", standTime, host::FieldRange{0, 3600});
    v("fireDelay", fireDelay, host::FieldRange{0, 3600});
    v("fireRate", fireRate, host::FieldRange{0, 3600});
    v("inverseDirection", inverseDirection);
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
    v("normalSpeadBullet", normalSpeadBullet, host::FieldRange{0, 100});
    v("Projectile", Projectile);
    v("normalDamage", normalDamage, host::FieldRange{0, 1000000});
    v("useTrack", useTrack);
    v("speadBullet", speadBullet, host::FieldRange{0, 100});
    v("ProjectilePower", ProjectilePower);
    v("powerDamage", powerDamage, host::FieldRange{0, 1000000});
    v("soundAttack", soundAttack);
    v("poolCopies", poolCopies, host::FieldRange{0, 1000});
  }

  // Tries a throw; true when it was accepted (the darts follow after fireDelay).
  bool Fire(bool power) override;
  bool StandToFire() const override { return standToFire; }
  float StandTime() const override { return standTime; }
  void SetTripleDarts() override { normalSpeadBullet = 3; }

  // The vertical component of dart `i` of a fan: 0, 0.1, -0.1, 0.2, -0.2, ...
  static float FanOffset(int i);

  void Start() override;

 private:
  host::Coroutine Throw(float delay, bool power);
};
