#pragma once
// One attack companion of an enemy: the range, melee, throw, minion-call or bomb component on the
// enemy's object, found by the kind of attack it serves (Enemy::Companion). The enemy base knows
// its companions only through this; the subclass that drives an attack asks for its class.
#include "enemies/EnemyTypes.h"

class IEnemyAttack {
 public:
  virtual ~IEnemyAttack() = default;
  virtual ATTACKTYPE Kind() const = 0;
  // Between attacks (stunned, stopped, the player out of reach): a range attack ends its burst.
  virtual void Rest() {}
  // The enemy blows up: a bomber's bomb goes off with it.
  virtual void OwnerBlownUp() {}
};
