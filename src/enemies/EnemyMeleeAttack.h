#pragma once
// An enemy's close strike: the owner checks the rate and the reach, stamps the strike and plays
// its "melee" animation, whose hit frame calls Check4Hit.
#include <vector>

#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "enemies/IEnemyAttack.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class EnemyMeleeAttack : public host::Component, public IEnemyAttack {
 public:
  static constexpr ATTACKTYPE kKind = ATTACKTYPE::MELEE;
  ATTACKTYPE Kind() const override { return kKind; }
  LayerMaskField targetPlayer;
  host::Ref<host::GameObject> checkPoint;  // origin of the reach test (the enemy when empty)
  host::Ref<host::GameObject> meleePoint;  // centre of the hit circle (the enemy when empty)
  float detectDistance = 1;                // units of reach
  float meleeRate = 1;                     // s between strikes
  float lastShoot = 0;                     // game clock of the last strike
  host::Ref<host::GameObject> MeleeObj;    // shown only on an enemy that fights in melee
  float meleeAttackZone = 0.7f;            // units, hit circle radius
  float meleeAttackCheckPlayer = 0.1f;
  int meleeDamage = 20;
  std::vector<host::AudioClip> soundAttacks;

  template <class V>
  void fields(V& v) {
    v("targetPlayer", targetPlayer);
    v("checkPoint", checkPoint);
    v("meleePoint", meleePoint);
    v("detectDistance", detectDistance, host::FieldRange{0, 1000});
    v("meleeRate", meleeRate, host::FieldRange{0, 3600});
    v("MeleeObj", MeleeObj);
    v("meleeAttackZone", meleeAttackZone, host::FieldRange{0, 1000});
    v("meleeAttackCheckPlayer", meleeAttackCheckPlayer, host::FieldRange{0, 3600});
    v("meleeDamage", meleeDamage, host::FieldRange{0, 1000000});
    v("soundAttacks", soundAttacks);
  }
  static void operations(host::OpTable<EnemyMeleeAttack>& t) {
    t("ClearAttacking", &EnemyMeleeAttack::ClearAttacking);
  }

  bool isAttacking() const { return isAttacking_; }
  bool AllowAction() const;
  bool CheckPlayer(bool isFacingRight) const;
  void Action();
  void Check4Hit();
  void EndCheck4Hit();
  void ClearAttacking() { isAttacking_ = false; }

 private:
  bool isAttacking_ = false;
};
