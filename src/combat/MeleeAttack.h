#pragma once
// The player's sword. Each press advances a short combo; the attack animations call back at
// their marked frames: Check4Hit when the blade lands (everything damageable inside a circle at
// the blade point is hurt, enemy shots in it are turned back at enemies), PlaySoundAttack for the
// step's sound and ComboEnd at the end of each step.
//
// A step whose animation never reaches its end (cut short by a hurt, a death, a respawn, a dash or
// a wall slide) must not leave the combo stuck at its last step: the combo also ends when its
// timer runs out and when the player is hurt, dies, dashes, slides or comes back.
#include "common/IListener.h"
#include "common/IPlayerAttacks.h"
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class MeleeAttack : public host::Component, public IListener, public IMeleeAttack {
 public:
  LayerMaskField CollisionMask;
  bool multiDamage = false;  // hurt everything in the circle, or only the first damageable thing
  int damageToGive = 30;
  int extraDamage = 0;  // from the "sword" upgrade, at start
  host::Vec2 pushObject;
  host::Ref<host::GameObject> MeleePoint;
  float areaSize = 0.6f;  // units: radius of the hit circle
  host::AudioClip soundCombo1;
  host::AudioClip soundCombo2;
  host::Ref<host::GameObject> hitEffect;
  host::AudioClip soundHit;  // played for each target a blow lands on (none: silent)
  int combo = 2;
  float comboTime = 0.5f;  // s added to the combo timer per step
  bool playEarthQuakeOnHit = true;
  float _eqTime = 0.1f;
  float _eqSpeed = 60;
  float _eqSize = 1.5f;
  // Kept for the level data; the combo is paced by the animation and the timer.
  float attackRate = 0.2f;
  float attackAfterTime = 0.15f;
  float nextAttack = 0;

  int currentCombo = 0;
  float timer = 0;

  template <class V>
  void fields(V& v) {
    v("CollisionMask", CollisionMask);
    v("multiDamage", multiDamage);
    v("damageToGive", damageToGive, host::FieldRange{0, 1000000});
    v("pushObject", pushObject);
    v("MeleePoint", MeleePoint);
    v("areaSize", areaSize, host::FieldRange{0, 1000});
    v("soundCombo1", soundCombo1);
    v("soundCombo2", soundCombo2);
    v("hitEffect", hitEffect);
    v("soundHit", soundHit);
    v("combo", combo, host::FieldRange{0, 100});
    v("comboTime", comboTime, host::FieldRange{0, 3600});
    v("playEarthQuakeOnHit", playEarthQuakeOnHit);
    v("_eqTime", _eqTime, host::FieldRange{0, 3600});
    v("_eqSpeed", _eqSpeed, host::FieldRange{0, 1000});
    v("_eqSize", _eqSize, host::FieldRange{0, 100});
    v("attackRate", attackRate, host::FieldRange{0, 3600});
    v("attackAfterTime", attackAfterTime, host::FieldRange{0, 3600});
  }
  static void operations(host::OpTable<MeleeAttack>& t);

  void Attack() override;
  int CurrentCombo() const override { return currentCombo; }
  void Check4Hit();
  void PlaySoundAttack(int step);
  void ComboEnd();

  void IGameOver() override { ComboEnd(); }
  void IOnRespawn() override { ComboEnd(); }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool wasBlinking_ = false;
};

// On the object that carries the player's animator (a child of the player): passes the attack
// animations' events up to the MeleeAttack of the player.
class MeleeAnimationEvents : public host::Component {
 public:
  static void operations(host::OpTable<MeleeAnimationEvents>& t);
  void Check4Hit();
  void PlaySoundAttack(int step);
  void ComboEnd();

 private:
  MeleeAttack* melee() const;
};
