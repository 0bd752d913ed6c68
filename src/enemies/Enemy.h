#pragma once
// The common base of the configurable enemies: the tuning a level designer sets per enemy, the
// state machine (ENEMYSTATE) and the status effect (ENEMYEFFECT), the way it enters play, player
// detection with its warning icon and optional rush, damage intake by kind of hit, hit and
// knock-back reactions, death with its effects and sounds, the game-flow reactions, and freeze,
// burn and shock. How the enemy moves, patrols and attacks is the subclasses' business.
#include <array>
#include <string_view>
#include <vector>

#include "common/BulletFeature.h"
#include "common/ICanTakeDamage.h"
#include "common/IListener.h"
#include "common/IStatusEffects.h"
#include "common/InterfaceRef.h"
#include "common/LayerMaskField.h"
#include "enemies/EnemyTypes.h"
#include "enemies/IEnemyAttack.h"
#include "enemies/SpareSequences.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class Controller2D;
class CheckTargetHelper;
class HealthBarEnemyNew;
class ShakingHelper;

class Enemy : public host::Component,
              public ICanTakeDamage,
              public IListener,
              public ICanFreeze,
              public ICanBurn,
              public ICanShock {
 public:
  // ---- Behaviour settings
  STARTACTION startAction = STARTACTION::PATROL;
  STARTBEHAVIOR startBehavior = STARTBEHAVIOR::NONE;
  ATTACKTYPE attackType = ATTACKTYPE::RANGE;
  DETECTPLAYER detectPlayerAct = DETECTPLAYER::WalkAndCheckAttack;
  DISMISSDETECTPLAYER dismissDetectPlayerAct = DISMISSDETECTPLAYER::WalkAndPatrol;
  HITBEHAVIOR hitBehavior = HITBEHAVIOR::ChasePlayer;
  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  PLAYERDIEBEHAVIOR playerDieBehavior = PLAYERDIEBEHAVIOR::IDLE;
  float spawnDelay = 1;  // s, from the "spawn" animation to the end of a burrow-up
  ENEMYTYPE enemyType = ENEMYTYPE::ONGROUND;
  host::Ref<host::AnimatorComponent> anim;  // the own animator when left empty

  // ---- Body
  int health = 100;
  int scoreRewarded = 0;  // points for the kill
  float gravity = 35;          // units/s², 0 for flyers
  float walkSpeed = 3;         // units/s
  float runSpeed = 5;          // units/s
  float jumpShowUpForce = 10;  // units/s upward, JUMPUP entry
  bool onlyMoveWhenGrounded = false;

  // ---- Detection
  float delayAttackWhenDetectPlayer = 0.5f;  // s of warning before acting
  host::Ref<CheckTargetHelper> checkTarget;
  float dismissPlayerDistance = 10;        // units
  float dismissPlayerWhenStandSecond = 5;  // s
  host::Ref<host::GameObject> warningIconDetectPlayer;
  host::Vec2 chasingOffset{1.2f, 1};
  float rushIntoPlayerSpeed = 10;  // units/s
  LayerMaskField waterLayer;
  float sockingTime = 0.5f;  // s of stun after a hit
  bool canBeFallDown = false;

  // ---- Effects
  host::Ref<host::GameObject> dieFX;
  host::Ref<host::GameObject> hitFX;
  host::Ref<host::GameObject> bloodPuddleFX;
  std::vector<host::Ref<host::GameObject>> explosionFX;
  host::Vec2 randomHitPoint{0.2f, 0.2f};
  host::Vec2 randomBloodPuddlePoint{0.5f, 0.25f};

  // ---- Patrol
  float waitingTurn = 0.5f;  // s
  float patrolLimitLeft = 2;
  float patrolLimitRight = 3;
  float parachuteSpeedPercent = 0.2f;
  host::Ref<host::GameObject> parachuteObj;
  host::Vec2 healthBarOffset{0, 1.5f};

  // ---- Status effects
  bool canBeFreeze = true;
  float timeFreeze = 5;  // s; the thaw comes one second earlier
  host::Ref<host::GameObject> dieFrozenFX;
  bool canBeBurn = true;
  float timeBurn = 2;  // s; the burn lasts one second less
  bool canBeShock = true;
  float timeShocking = 2;  // s

  // ---- Sounds
  std::vector<host::AudioClip> soundDetectPlayer;
  std::vector<host::AudioClip> soundHit;
  std::vector<host::AudioClip> soundDie;
  std::vector<host::AudioClip> soundDieBlow;
  std::vector<host::AudioClip> soundSpawn;
  host::AudioClip soundRushToPlayerAttack;

  template <class V>
  void fields(V& v) {
    v("scoreRewarded", scoreRewarded, host::FieldRange{0, 1000000});
    v("startAction", startAction);
    v("startBehavior", startBehavior);
    v("attackType", attackType);
    v("detectPlayerAct", detectPlayerAct);
    v("dismissDetectPlayerAct", dismissDetectPlayerAct);
    v("hitBehavior", hitBehavior);
    v("dieBehavior", dieBehavior);
    v("playerDieBehavior", playerDieBehavior);
    v("spawnDelay", spawnDelay, host::FieldRange{0, 3600});
    v("enemyType", enemyType);
    v("anim", anim);
    v("health", health, host::FieldRange{0, 1000000});
    v("gravity", gravity, host::FieldRange{0, 1000});
    v("walkSpeed", walkSpeed, host::FieldRange{0, 1000});
    v("runSpeed", runSpeed, host::FieldRange{0, 1000});
    v("jumpShowUpForce", jumpShowUpForce, host::FieldRange{0, 1000});
    v("onlyMoveWhenGrounded", onlyMoveWhenGrounded);
    v("delayAttackWhenDetectPlayer", delayAttackWhenDetectPlayer, host::FieldRange{0, 3600});
    v("checkTarget", checkTarget);
    v("dismissPlayerDistance", dismissPlayerDistance, host::FieldRange{0, 1000});
    v("dismissPlayerWhenStandSecond", dismissPlayerWhenStandSecond, host::FieldRange{0, 3600});
    v("warningIconDetectPlayer", warningIconDetectPlayer);
    v("chasingOffset", chasingOffset);
    v("rushIntoPlayerSpeed", rushIntoPlayerSpeed, host::FieldRange{0, 1000});
    v("waterLayer", waterLayer);
    v("sockingTime", sockingTime, host::FieldRange{0, 3600});
    v("canBeFallDown", canBeFallDown);
    v("dieFX", dieFX);
    v("hitFX", hitFX);
    v("bloodPuddleFX", bloodPuddleFX);
    v("explosionFX", explosionFX);
    v("randomHitPoint", randomHitPoint);
    v("randomBloodPuddlePoint", randomBloodPuddlePoint);
    v("waitingTurn", waitingTurn, host::FieldRange{0, 3600});
    v("patrolLimitLeft", patrolLimitLeft, host::FieldRange{0, 1000});
    v("patrolLimitRight", patrolLimitRight, host::FieldRange{0, 1000});
    v("parachuteSpeedPercent", parachuteSpeedPercent, host::FieldRange{0, 1});
    v("parachuteObj", parachuteObj);
    v("healthBarOffset", healthBarOffset);
    v("canBeFreeze", canBeFreeze);
    v("timeFreeze", timeFreeze, host::FieldRange{0, 3600});
    v("dieFrozenFX", dieFrozenFX);
    v("canBeBurn", canBeBurn);
    v("timeBurn", timeBurn, host::FieldRange{0, 3600});
    v("canBeShock", canBeShock);
    v("timeShocking", timeShocking, host::FieldRange{0, 3600});
    v("soundDetectPlayer", soundDetectPlayer);
    v("soundHit", soundHit);
    v("soundDie", soundDie);
    v("soundDieBlow", soundDieBlow);
    v("soundSpawn", soundSpawn);
    v("soundRushToPlayerAttack", soundRushToPlayerAttack);
  }
  static void operations(host::OpTable<Enemy>& t);

  // ---- Run-time state that the attacks, the trace and the other folders read and set
  ENEMYSTATE enemyState = ENEMYSTATE::SPAWNING;
  ENEMYEFFECT enemyEffect = ENEMYEFFECT::NONE;
  int currentHealth = 0;
  host::Ref<HealthBarEnemyNew> healthBar;
  float moveSpeed = 0;
  host::Ref<Controller2D> controller;
  host::Vec3 velocity;

  // ---- Properties
  bool isPlayerDetected() const { return isPlayerDetected_; }
  bool isPlaying() const { return isPlaying_; }
  void isPlaying(bool value) { isPlaying_ = value; }
  bool isDead() const { return isDead_; }
  bool isStopping() const { return isStopping_; }
  void isStopping(bool value) { isStopping_ = value; }
  bool allowLookAtPlayer() const { return allowLookAtPlayer_; }
  // True while the warning delay of a detection runs.
  bool isDetecting() const { return detecting_; }
  // Waiting at a patrol end (or a ledge) before it turns.
  bool isWaitingToTurn() const { return isWaiting; }
  // The highest a swimmer goes: a unit under the water's surface.
  float waterTop() const { return waterLimitUp; }
  float shockDamagePerFrame() const { return damageShockingPerFrame; }
  host::Vec2 rushDirection() const { return rushIntoPlayerDirection; }
  ShakingHelper* shaking() const;

  // ---- Operations
  // Every state change goes through here: an eating enemy stays eating unless the game is playing.
  void SetEnemyState(ENEMYSTATE state);
  void SetEnemyEffect(ENEMYEFFECT effect) { enemyEffect = effect; }
  void AnimSetTrigger(std::string_view name);
  void AnimSetBool(std::string_view name, bool value);
  void AnimSetFloat(std::string_view name, float value);
  // Faces right at a vertical-axis rotation of 0°, left at 180°.
  bool isFacingRight() const;
  void FinishSpawning();
  // The attack companions on this object, one per kind of attack (the first of each kind).
  void FindCompanions();
  // The companion of one kind, once found; none without one.
  IEnemyAttack* Companion(ATTACKTYPE kind) const;
  template <class A>
  A* Companion() const {
    return dynamic_cast<A*>(Companion(A::kKind));
  }

  // ---- Virtual operations, in the order the subclasses override them
  void OnEnable() override;
  void Start() override;
  void Update() override;
  virtual void DetectPlayer(float delayChase);
  virtual void DismissDetectPlayer();
  virtual void Parachute(bool /*openParachute*/) {}
  virtual void Hit();
  virtual void KnockBack(host::Vec2 /*force*/) {}
  virtual void Die();
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  virtual void TakeDamage(float damage, host::Vec2 force, host::GameObject* instigator, host::Vec2 hitPosition,
                          BulletFeature bulletType);
  virtual void EatingPlayer();
  void IGameOver() override;
  void IOnRespawn() override;
  void Freeze(host::GameObject* instigator) override;
  void Burning(float damage, host::GameObject* instigator) override;
  void Shoking(float damage, host::GameObject* instigator) override;

  // The truncated damage a float hit takes off: toward zero, clamped to [0, INT_MAX] (a NaN
  // takes nothing), so even the 2^31 of a self-destruct stays in range.
  static int damageAmount(float damage);

 protected:
  // Turns the enemy around (rotation 0° <-> 180°); the smart enemy also turns its walking direction.
  virtual void Turn();
  // The player's position, or none without a game manager or player.
  bool playerPosition(host::Vec2& out) const;
  // Removes `amount` (already truncated; below 0 counts as 0) with saturation at INT_MIN.
  void LoseHealth(int amount);
  // LoseHealth, then the bar shows the new health. Dying is the caller's business.
  void SubtractHealth(int amount);
  void UpdateBar();
  // The burn and shock damage of one frame: nothing once dead, nothing below one point.
  void SubtractPerFrame(float amount);
  void EndShock();
  void StopEffectSequence();
  // Keeps a sequence made but not started until the enemy's first step (see SpareSequences).
  void KeepSpareSequence(host::Coroutine co) { spares_.keep(std::move(co)); }
  // Tints the picture by the effect: ice blue when frozen, ember when burning, flickering white
  // while shocked.
  void ShowEffect();
  // An enemy that has fallen out of the level (into a pit, or its body after a fall-out death)
  // is switched off instead of falling for ever; true when it was.
  bool ParkIfFallenOut();

  // ---- Run-time state of the enemy and its subclasses
  float countingStanding = 0;
  host::Vec2 rushIntoPlayerPoint;
  host::Vec2 rushIntoPlayerDirection;
  float waterLimitUp = 0;
  bool isWaiting = false;
  float waitingTime = 0;
  float _patrolLimitLeft = 0;
  float _patrolLimitRight = 0;
  float damageBurningPerFrame = 0;
  float damageShockingPerFrame = 0;
  host::Vec2 hitPos;
  host::Vec2 knockBackForce;
  host::Ref<ShakingHelper> shakingHelper;
  float velocityXSmoothing = 0;

  bool isPlayerDetected_ = false;
  bool isPlaying_ = false;
  bool isDead_ = false;
  bool isStopping_ = false;
  bool allowLookAtPlayer_ = false;
  bool detecting_ = false;

 private:
  float fallOutY_ = -1000;  // below this height the enemy has left the level (set at start)
  // The parts of Start, in its order: the settings made safe and the patrol limits; the health
  // bar; the components it works with; the surface of the water a swimmer stays under; the way it
  // enters play (startBehavior) and its first action (startAction).
  void ReadSettings(host::Vec3 at);
  void MakeHealthBar(host::Vec3 at);
  void FindParts();
  void FindWaterTop(host::Vec3 at);
  void EnterPlay();
  void TakeStartAction();

  host::Coroutine DetectCo(float delayChase);
  host::Coroutine ThawCo();
  host::Coroutine BurnOutCo();
  host::Coroutine UnShockCo();
  void BlowUpDeath();
  void SpawnFromPool(host::GameObject* templ, host::Vec2 at);

  host::Ref<host::SpriteRenderer> sprite_;
  host::Color spriteColor_ = host::Color::white();
  ENEMYEFFECT shownEffect_ = ENEMYEFFECT::NONE;
  host::CoroutineHandle detectCo_;
  // The one running sequence of the current status effect: a new effect stops its predecessor's.
  host::CoroutineHandle effectCo_;
  SpareSequences spares_;
  static constexpr int kAttackKinds = static_cast<int>(ATTACKTYPE::NONE);
  std::array<InterfaceRef<IEnemyAttack>, kAttackKinds> companions_;
};
