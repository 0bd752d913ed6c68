#pragma once
// An enemy's grenade throw: the owner checks the rate and (unless it throws blindly) whether the
// player is within reach, stamps the throw and plays its "throw" animation, whose release frame
// calls Throw. Facing left it always throws at 135°.
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "enemies/IEnemyAttack.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class EnemyThrowAttack : public host::Component, public IEnemyAttack {
 public:
  static constexpr ATTACKTYPE kKind = ATTACKTYPE::THROW;
  ATTACKTYPE Kind() const override { return kKind; }
  enum class ThrowAction { WaitPlayerInRange = 0, ThrowAuto = 1 };

  ThrowAction throwAction = ThrowAction::WaitPlayerInRange;
  float angleThrow = 60;   // degrees, facing right
  float throwForce = 300;  // along the grenade's own right axis
  float addTorque = 100;
  float throwRate = 0.5f;  // s
  host::Ref<host::GameObject> throwPosition;  // the enemy when empty
  host::Ref<host::GameObject> _Grenade;       // a template carrying a Grenade
  float delayWhenContactGround = 0;           // s
  int makeDamage = 100;
  float radius = 3;  // units, blast
  host::AudioClip soundAttack;
  host::Ref<host::GameObject> fireFX;
  float lastShoot = 0;
  LayerMaskField targetPlayer;
  host::Ref<host::GameObject> checkPoint;  // the enemy when empty
  float radiusDetectPlayer = 5;            // units

  template <class V>
  void fields(V& v) {
    v("throwAction", throwAction);
    v("angleThrow", angleThrow, host::FieldRange{-360, 360});
    v("throwForce", throwForce, host::FieldRange{0, 100000});
    v("addTorque", addTorque, host::FieldRange{-100000, 100000});
    v("throwRate", throwRate, host::FieldRange{0, 3600});
    v("throwPosition", throwPosition);
    v("_Grenade", _Grenade);
    v("delayWhenContactGround", delayWhenContactGround, host::FieldRange{0, 3600});
    v("makeDamage", makeDamage, host::FieldRange{0, 1000000});
    v("radius", radius, host::FieldRange{0, 1000});
    v("soundAttack", soundAttack);
    v("fireFX", fireFX);
    v("targetPlayer", targetPlayer);
    v("checkPoint", checkPoint);
    v("radiusDetectPlayer", radiusDetectPlayer, host::FieldRange{0, 1000});
  }

  void Start() override;
  bool isAttacking() const { return isAttacking_; }
  // False for good (after one log line) when there is no grenade to throw: without one the throw
  // is never stamped, and the owner would start its "throw" animation every frame.
  bool AllowAction();
  bool CheckPlayer() const;
  void Action();
  void Throw(bool isFacingRight);
  // The angle a throw leaves at, in degrees.
  float ThrowAngle(bool isFacingRight) const { return isFacingRight ? angleThrow : 135.0f; }
  // The last grenade thrown (tests and the trace look at it).
  host::GameObject* lastGrenade() const { return lastGrenade_.get(); }

 private:
  bool isAttacking_ = false;
  bool reportedMissing_ = false;
  host::Ref<host::GameObject> lastGrenade_;
};

