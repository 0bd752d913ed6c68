#pragma once
// The player's attack entry points (the combat folder's MeleeAttack and RangeAttack on the hero's
// object), so that the player need not include the attacks.
class IMeleeAttack {
 public:
  virtual ~IMeleeAttack() = default;
  // One press: starts or continues the combo (the attack itself decides whether it lands).
  virtual void Attack() = 0;
  virtual int CurrentCombo() const = 0;  // the combo step the animation shows
};

class IRangeAttack {
 public:
  virtual ~IRangeAttack() = default;
  // One throw, normal or power; false when no dart leaves (rate, stock, none left).
  virtual bool Fire(bool power) = 0;
  // Whether a throw from the ground holds the thrower still, and for how many seconds.
  virtual bool StandToFire() const = 0;
  virtual float StandTime() const = 0;
  // The triple-dart pick-up: every normal throw spreads three darts from now on.
  virtual void SetTripleDarts() = 0;
};
