#pragma once
// An enemy's shots: aimed at the player or straight ahead, one at a time or in bursts. The owner
// asks AllowAction (which stamps the shot) and plays its "shoot" animation, whose release frame
// calls Shoot. Between the shots of a burst the rate gate is opened again after multiShootRate.
#include "host/components/Audio.h"
#include "enemies/IEnemyAttack.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class EnemyRangeAttack : public host::Component, public IEnemyAttack {
 public:
  static constexpr ATTACKTYPE kKind = ATTACKTYPE::RANGE;
  ATTACKTYPE Kind() const override { return kKind; }
  void Rest() override { ResetBurst(); }
  bool allowAimPlayer = true;
  host::Ref<host::GameObject> firePoint;  // the enemy when empty
  float bulletSpeed = 10;                 // units/s
  int damage = 30;
  host::Ref<host::GameObject> bullet;  // a projectile template
  float shootingRate = 2;              // s between bursts
  int multiShoot = 1;                  // shots per burst
  float multiShootRate = 0.2f;         // s between the shots of a burst
  host::AudioClip soundAttack;
  float lastShoot = 0;  // game clock of the last stamp
  int multiShootCounter = 0;

  template <class V>
  void fields(V& v) {
    v("allowAimPlayer", allowAimPlayer);
    v("firePoint", firePoint);
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
    v("damage", damage, host::FieldRange{0, 1000000});
    v("bullet", bullet);
    v("shootingRate", shootingRate, host::FieldRange{0, 3600});
    v("multiShoot", multiShoot, host::FieldRange{0, 100});
    v("multiShootRate", multiShootRate, host::FieldRange{0, 3600});
    v("soundAttack", soundAttack);
  }

  void Start() override;
  bool AllowAction();
  void Shoot(bool isFacingRight);
  // The owner stopped running its attack checks (lost the player, stunned, dead): a burst cut
  // short starts again from its first shot next time.
  void ResetBurst();

  // Copies of the bullet kept in the pool, made at start.
  static constexpr int kPooledBullets = 6;

 private:
  host::Coroutine NextShotCo();
  host::CoroutineHandle nextShot_;
};
