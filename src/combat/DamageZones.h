#pragma once
// Contact damage and instant death, placed on level objects and templates:
// - GiveDamageToTarget hurts whatever damageable thing on its target layers stays inside it, at
//   its rate (one hit per rest for the whole zone), and pushes the player away;
// - GiveDamageToPlayer hurts only the player, at its rate, with a push; optionally the player can
//   stomp it from above instead, and optionally it goes away once it has hurt the player;
// - KillPlayerOnTouch ends the player's life at once through the game manager, and optionally
//   switches off enemies or anything else that walks in.
#include "common/LayerMaskField.h"
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class Player;

class GiveDamageToTarget : public host::Component {
 public:
  enum class DEALDAMAGETOPLAYER { Contact = 0, FallTo = 1 };

  DEALDAMAGETOPLAYER deadDamageToPlayer = DEALDAMAGETOPLAYER::Contact;
  host::Ref<host::GameObject> Owner;  // reported as the instigator; the zone itself when not set
  int Damage = 20;                    // per hit; 0 switches the zone off
  LayerMaskField targetLayer;
  host::Vec2 pushTargetForce;
  bool repeatDamage = true;
  float damageRate = 0.1f;  // s between hits while something stays inside

  template <class V>
  void fields(V& v) {
    v("deadDamageToPlayer", deadDamageToPlayer);
    v("Owner", Owner);
    v("Damage", Damage, host::FieldRange{0, 1000000});
    v("targetLayer", targetLayer);
    v("pushTargetForce", pushTargetForce);
    v("repeatDamage", repeatDamage);
    v("damageRate", damageRate, host::FieldRange{0, 3600});
  }

  bool isWorked() const { return isWorked_; }

  void OnEnable() override { isWorked_ = false; }
  void OnTriggerStay2D(host::Collider2D* other) override;

 private:
  host::Coroutine Rest();
  bool isWorked_ = false;
};

class GiveDamageToPlayer : public host::Component {
 public:
  bool isDestroyWhenHitPlayer = false;
  host::Ref<host::GameObject> DestroyFx;  // a new copy where the zone went away
  int DamageToPlayer = 35;                // 0: no hurting (the stomp still works)
  float rateDamage = 0.2f;                // s between two hits or stomps
  host::Vec2 pushPlayerBack{8, 5};
  bool canBeKillOnHead = false;
  host::Vec2 pushPlayerBeJumpOn{0, 6};
  int damageOnHead = 0;
  host::Ref<host::GameObject> headPoint;  // the stomp height; the top of the zone's collider when not set

  float nextDamage = -1e9f;  // game time of the last hit or stomp

  template <class V>
  void fields(V& v) {
    v("isDestroyWhenHitPlayer", isDestroyWhenHitPlayer);
    v("DestroyFx", DestroyFx);
    v("DamageToPlayer", DamageToPlayer, host::FieldRange{0, 1000000});
    v("rateDamage", rateDamage, host::FieldRange{0, 3600});
    v("pushPlayerBack", pushPlayerBack);
    v("canBeKillOnHead", canBeKillOnHead);
    v("pushPlayerBeJumpOn", pushPlayerBeJumpOn);
    v("damageOnHead", damageOnHead, host::FieldRange{0, 1000000});
    v("headPoint", headPoint);
  }

  void OnTriggerStay2D(host::Collider2D* other) override;

 private:
  bool CameFromAbove(const ::Player& player) const;
};

class KillPlayerOnTouch : public host::Component {
 public:
  bool killEnemies = false;   // also switch off entering objects that can take damage
  bool killAnything = false;  // switch off every other entering object

  template <class V>
  void fields(V& v) {
    v("killEnemies", killEnemies);
    v("killAnything", killAnything);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
