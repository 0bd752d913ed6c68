#pragma once
// Calls minions to the ground ahead of its enemy, one per call, at random intervals, never more
// than `numberMinionMax` of them alive at once. The owner's "callMinion" animation places each.
#include <vector>

#include "common/LayerMaskField.h"
#include "enemies/IEnemyAttack.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class EnemyCallMinion : public host::Component, public IEnemyAttack {
 public:
  static constexpr ATTACKTYPE kKind = ATTACKTYPE::CALLMINION;
  ATTACKTYPE Kind() const override { return kKind; }
  host::Ref<host::GameObject> minion;  // template
  LayerMaskField layerAsGround;
  float delayCallMin = 3;  // s
  float delayCallMax = 6;  // s
  float distanceMin = 1;   // units ahead
  float distanceMax = 3;
  int numberMinionMax = 3;

  template <class V>
  void fields(V& v) {
    v("minion", minion);
    v("layerAsGround", layerAsGround);
    v("delayCallMin", delayCallMin, host::FieldRange{0, 3600});
    v("delayCallMax", delayCallMax, host::FieldRange{0, 3600});
    v("distanceMin", distanceMin, host::FieldRange{0, 1000});
    v("distanceMax", distanceMax, host::FieldRange{0, 1000});
    v("numberMinionMax", numberMinionMax, host::FieldRange{0, 100});
  }
  static void operations(host::OpTable<EnemyCallMinion>& t) {
    t("RetryCallMinion", &EnemyCallMinion::RetryCallMinion);
  }

  float lastCallTime = 0;
  bool isSpawning = false;
  float delaySpawn = 0;
  std::vector<host::Ref<host::GameObject>> listEnemy;

  void Awake() override;
  int numberEnemyLive() const;
  bool CanCallMinion() const;
  void CallMinion(bool isFacingRight);
  // The repeat after a place without ground, with the owner's facing at that moment.
  void RetryCallMinion();

  // Tries at 0.1 s apart before a call without ground below is given up.
  static constexpr int kMaxGroundTries = 10;
  static constexpr float kRetryDelay = 0.1f;
  int groundTries() const { return tries_; }

 private:
  bool facingNow() const;
  int tries_ = 0;
};
