#pragma once
// The main configurable enemy: walks, swims or flies (by its enemyType), patrols between its
// limits with a pause at walls and ledges, notices the player through its CheckTargetHelper,
// walks or runs at it, rushes into it, or (swimming and flying) steers to a point beside it,
// attacks with the weapon its attackType names, forgets the player when it gets too far or after
// standing long enough, and dies with a short delay. Decisions are made in the per-frame step,
// movement and attack checks in the late step.
#include "enemies/Enemy.h"

class Player;

class SmartEnemyGrounded : public Enemy {
 public:
  // ---- Run-time state
  host::Vec2 _direction{1, 0};  // walking direction, (±1, 0)
  host::Vec2 _startPosition;
  host::Vec2 _startScale;
  host::Vec2 pushForce;  // the push of a stun; stays zero
  host::Vec2 _directionFace;
  bool isParachute = false;
  bool allowCheckAttack = true;

  static void operations(host::OpTable<SmartEnemyGrounded>& t);

  bool isSocking() const { return isSocking_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void DetectPlayer(float delayChase) override;
  void DismissDetectPlayer() override;
  void Parachute(bool openParachute) override;
  void Hit() override;
  void KnockBack(host::Vec2 force) override;
  void Die() override;

  void CallMinion();
  void AllowCheckAttack() { allowCheckAttack = true; }
  void SetForce(float x, float y) { velocity = {x, y, 0}; }

  // ---- Animation events
  void AnimMeleeAttackStart();
  void AnimMeleeAttackEnd();
  void AnimThrow();
  void AnimShoot();
  void AnimCallMinion();

  // Horizontal tolerance, in units, within which a swimmer or flyer counts as at its chase point.
  static constexpr float kChaseArrive = 0.3f;
  // Seconds from a minion call's placing to the next attack check.
  static constexpr float kCallMinionRecovery = 2;
  // Seconds a dead enemy stays before it is removed.
  static constexpr float kCorpseTime = 2;

 protected:
  void Turn() override;

 private:
  // The hero while it plays, else null.
  ::Player* playingHero() const;
  bool walksIntoWall() const;
  bool atLedge() const;
  void CheckAttack();
  void ThrowBranch();
  void StartStun(float seconds);
  host::Coroutine StunCo(float seconds);

  bool isSocking_ = false;
  bool diedOnce_ = false;
  // Which suspension of the attack checks is pending: a minion call waits in ATTACK, a rush
  // waits for its detection to end; leaving those states gives the checks back.
  bool suspendedByCall_ = false;
  bool suspendedByRush_ = false;
  host::Vec2 steer_{1, 0};  // the last steering direction of a swimmer or flyer
  struct AnimIds {
    int speed = -1, isRunning = -1, parachute = -1;
  } ids_;
};
