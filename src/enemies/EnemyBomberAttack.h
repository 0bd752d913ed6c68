#pragma once
// A bomber enemy's self-destruct: once armed by its owner it watches a circle around itself; when
// the player comes in, it blinks for `delayBlowUp` seconds and blows up with its bomb, whether or
// not the player is still there, and its owner is removed by the blast.
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "enemies/IEnemyAttack.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Enemy;

class EnemyBomberAttack : public host::Component, public IEnemyAttack {
 public:
  static constexpr ATTACKTYPE kKind = ATTACKTYPE::BOMBER;
  ATTACKTYPE Kind() const override { return kKind; }
  void OwnerBlownUp() override { BlowUp(); }
  LayerMaskField targetPlayer;
  host::Ref<host::GameObject> checkPoint;  // the enemy when empty
  float checkRadius = 2;                   // units
  host::Ref<host::GameObject> enemyBomb;   // a template carrying a Miner
  int damageMax = 100;
  float damageRadius = 5;  // units
  bool allowCheckTarget = false;  // armed
  float delayBlowUp = 1;          // s of blinking
  host::AudioClip soundActiveBomb;
  bool isBlowingUp = false;
  bool isBlewUp = false;
  host::Ref<Enemy> ownerEnemy;

  template <class V>
  void fields(V& v) {
    v("targetPlayer", targetPlayer);
    v("checkPoint", checkPoint);
    v("checkRadius", checkRadius, host::FieldRange{0, 1000});
    v("enemyBomb", enemyBomb);
    v("damageMax", damageMax, host::FieldRange{0, 1000000});
    v("damageRadius", damageRadius, host::FieldRange{0, 1000});
    v("delayBlowUp", delayBlowUp, host::FieldRange{0, 3600});
    v("soundActiveBomb", soundActiveBomb);
  }

  void Start() override;
  void Update() override;
  // Arms the watch. A bomber found to have no bomb stays disarmed: its owner arms it on every
  // attack check, and it would otherwise report the missing bomb every frame.
  void Attack() { allowCheckTarget = !missingBomb_; }
  void BlowUp();

  // The damage the blast deals its own owner: more than any health, through the explosive path.
  static constexpr float kSelfDestructDamage = 2147483648.0f;

 private:
  host::Coroutine BlowUpCo();
  bool missingBomb_ = false;
};
