#pragma once
// The first boss. It walks at the player on the ground, punches when the player is within reach,
// and runs the special attacks its attack order (Boss1AttackOrder) starts one at a time, each a
// timed sequence that holds a busy flag while it runs. It has a screen-wide health bar
// (BossHealthbar; as a SUPER_ENEMY the floating enemy bar), blinks white when hit, and dies
// either plainly or in the finale of explosions and a white flash that finishes the level.
//
// Its fight starts with Play (the arena's BossStart calls it). Damage before that, after death,
// while teleporting and while preparing a dive is ignored.
#include <string>
#include <vector>

#include "bosses/BossManager.h"
#include "common/ICanTakeDamage.h"
#include "common/IListener.h"
#include "common/IWatchable.h"
#include "common/LayerMaskField.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Rendering.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class Boss1AttackOrder;
class CheckTargetHelper;
class Controller2D;
class GhostSprite;
class HealthBarEnemyNew;

class BOSS_1 : public BossManager, public ICanTakeDamage, public IListener, public IWatchable {
 public:
  enum class BOSSTYPE { BOSS = 0, SUPER_ENEMY = 1 };
  enum class PUNCHTYPE { Auto = 0, OnlySpeedAttack = 1, None = 2 };
  enum class DEAD_BEHAIVIOR { FinishLevel = 0, None = 1 };
  // What `--watch` reads as the boss's state.
  enum class WatchState { Waiting = 0, ShowingUp = 1, Fighting = 2, Finale = 3, Dead = 4 };

  // ---- General
  BOSSTYPE bossType = BOSSTYPE::BOSS;
  std::string bossIcon;  // picture of the portrait on the boss bar
  DEAD_BEHAIVIOR deadBehavior = DEAD_BEHAIVIOR::FinishLevel;
  float speed = 1;
  int health = 500;
  host::Vec2 healthBarOffset{0, 1.5f};
  float gravity = 35;
  float _eqTime = 0.3f, _eqSpeed = 60, _eqSize = 1.5f;
  host::Ref<host::GameObject> centerPoint;
  host::Ref<host::GameObject> deadFX;
  host::AudioClip showupSound, attackSound, deadSound, hurtSound;
  // ---- Finale
  host::Ref<host::GameObject> dieExplosionFX;
  host::Vec2 dieExplosionSize{2, 3};
  host::AudioClip dieExplosionSound;
  // ---- Blink
  float blinking = 1.5f;
  host::Ref<host::SpriteRenderer> characterImage;  // whiteMaterial: its white flash
  // ---- Punch
  PUNCHTYPE punchType = PUNCHTYPE::Auto;
  float MA_rate = 2;
  float meleeDamageZone = 0.5f;
  int givePlayerDamage = 30;
  host::Ref<host::GameObject> MeleePoint;
  std::string animMeleeAttackTrigger = "meleeAttack";
  // ---- Disappear
  host::AudioClip disappearSound;
  std::string disappearPointGroup;  // the object whose children are the teleport points
  // ---- Throw stone
  bool useTrack = false;
  float ts_timeToLive = 6;
  host::Ref<host::GameObject> Stone;
  host::Ref<host::GameObject> attackPoint;
  int speadBullet = 5;
  host::AudioClip throwSound;
  // ---- Speed attack
  host::AudioClip speedAttackSound;
  host::Ref<host::GameObject> speedAttackHitPlayerFX;
  float speedAttackTime = 3;
  float Speed = 5;
  bool speedAttackUseGhostFX = true;
  // ---- Super attack
  bool useWaveAnimation = true;
  host::Ref<host::GameObject> SuperAttackBullet;
  float delayPerAttack = 1.5f;
  int attackTimes = 5;
  host::AudioClip superAttackSound;
  // ---- Falling objects
  int numberBulletFA = 4;
  float delayFA = 1, speedFA = 30, spaceFA = 2, distancePlayerHeadFA = 5;
  host::AudioClip soundBPrepareFA, soundAttackFA;
  host::Ref<host::GameObject> fallingAttackBullet;
  LayerMaskField layerGround;
  // ---- Flying
  std::string flyPointGroup;  // the object whose children are the fly points
  float fly_speed = 3;
  host::AudioClip flyingSound;
  float waitingBeforeAttack = 1;
  float flyAttackSpeed = 5;
  int flyingAttackDamage = 30;
  host::Ref<host::GameObject> FlyingAttackBeginFX, FlyingAttackEndFX;
  host::AudioClip soundFlyingAttackPrepare, soundFlyingAttackExplosion, airAttackSound;
  host::Ref<host::GameObject> spreadBullet;
  host::AudioClip spreadBulletAttackSound;
  // ---- Tornado
  std::string TA_Trigger = "tornadoAttack";
  bool TA_twoDirection = false;
  int TA_damagePerBullet = 50;
  float TA_bulletSpeed = 5;
  host::Ref<host::GameObject> TA_Tornado;
  host::AudioClip TA_sound;
  int TA_numberOfTornado = 1;
  float TA_timneDelayTornado = 1;
  bool TA_earthQuakeFX = false;
  // ---- Boomerang
  host::Ref<host::GameObject> BA_bullet;
  host::Ref<host::GameObject> BA_startPoint;
  float BA_distance = 8;
  float BA_bulletSpeed = 3;  // radians per second; the flight out and back ends at pi
  host::AudioClip BA_soundBegin, BA_soundEnd;

  template <class V>
  void fields(V& v) {
    using host::FieldRange;
    v("bossType", bossType, FieldRange{0, 1});
    v("bossIcon", bossIcon);
    v("deadBehavior", deadBehavior, FieldRange{0, 1});
    v("speed", speed, FieldRange{0, 100});
    v("health", health, FieldRange{-1e9, 1e9});
    v("healthBarOffset", healthBarOffset);
    v("gravity", gravity, FieldRange{0, 500});
    v("_eqTime", _eqTime, FieldRange{0, 10});
    v("_eqSpeed", _eqSpeed, FieldRange{0, 1000});
    v("_eqSize", _eqSize, FieldRange{0, 100});
    v("centerPoint", centerPoint);
    v("deadFX", deadFX);
    v("showupSound", showupSound);
    v("attackSound", attackSound);
    v("deadSound", deadSound);
    v("hurtSound", hurtSound);
    v("dieExplosionFX", dieExplosionFX);
    v("dieExplosionSize", dieExplosionSize);
    v("dieExplosionSound", dieExplosionSound);
    v("blinking", blinking, FieldRange{0, 60});
    v("characterImage", characterImage);
    v("punchType", punchType, FieldRange{0, 2});
    v("MA_rate", MA_rate, FieldRange{0, 600});
    v("meleeDamageZone", meleeDamageZone, FieldRange{0, 50});
    v("givePlayerDamage", givePlayerDamage, FieldRange{0, 1e9});
    v("MeleePoint", MeleePoint);
    v("animMeleeAttackTrigger", animMeleeAttackTrigger);
    v("disappearSound", disappearSound);
    v("disappearPointGroup", disappearPointGroup);
    v("useTrack", useTrack);
    v("ts_timeToLive", ts_timeToLive, FieldRange{0.05, 3600});
    v("Stone", Stone);
    v("attackPoint", attackPoint);
    v("speadBullet", speadBullet, FieldRange{0, 50});
    v("throwSound", throwSound);
    v("speedAttackSound", speedAttackSound);
    v("speedAttackHitPlayerFX", speedAttackHitPlayerFX);
    v("speedAttackTime", speedAttackTime, FieldRange{0, 600});
    v("Speed", Speed, FieldRange{0, 100});
    v("speedAttackUseGhostFX", speedAttackUseGhostFX);
    v("useWaveAnimation", useWaveAnimation);
    v("SuperAttackBullet", SuperAttackBullet);
    v("delayPerAttack", delayPerAttack, FieldRange{0, 600});
    v("attackTimes", attackTimes, FieldRange{0, 1000});
    v("superAttackSound", superAttackSound);
    v("numberBulletFA", numberBulletFA, FieldRange{0, 32});
    v("delayFA", delayFA, FieldRange{0, 60});
    v("speedFA", speedFA, FieldRange{0, 1000});
    v("spaceFA", spaceFA, FieldRange{0, 100});
    v("distancePlayerHeadFA", distancePlayerHeadFA, FieldRange{0, 100});
    v("soundBPrepareFA", soundBPrepareFA);
    v("soundAttackFA", soundAttackFA);
    v("fallingAttackBullet", fallingAttackBullet);
    v("layerGround", layerGround);
    v("flyPointGroup", flyPointGroup);
    v("fly_speed", fly_speed, FieldRange{0.01, 1000});
    v("flyingSound", flyingSound);
    v("waitingBeforeAttack", waitingBeforeAttack, FieldRange{0, 60});
    v("flyAttackSpeed", flyAttackSpeed, FieldRange{0.01, 1000});
    v("flyingAttackDamage", flyingAttackDamage, FieldRange{0, 1e9});
    v("FlyingAttackBeginFX", FlyingAttackBeginFX);
    v("FlyingAttackEndFX", FlyingAttackEndFX);
    v("soundFlyingAttackPrepare", soundFlyingAttackPrepare);
    v("soundFlyingAttackExplosion", soundFlyingAttackExplosion);
    v("airAttackSound", airAttackSound);
    v("spreadBullet", spreadBullet);
    v("spreadBulletAttackSound", spreadBulletAttackSound);
    v("TA_Trigger", TA_Trigger);
    v("TA_twoDirection", TA_twoDirection);
    v("TA_damagePerBullet", TA_damagePerBullet, FieldRange{0, 1e9});
    v("TA_bulletSpeed", TA_bulletSpeed, FieldRange{0, 1000});
    v("TA_Tornado", TA_Tornado);
    v("TA_sound", TA_sound);
    v("TA_numberOfTornado", TA_numberOfTornado, FieldRange{0, 50});
    v("TA_timneDelayTornado", TA_timneDelayTornado, FieldRange{0, 60});
    v("TA_earthQuakeFX", TA_earthQuakeFX);
    v("BA_bullet", BA_bullet);
    v("BA_startPoint", BA_startPoint);
    v("BA_distance", BA_distance, FieldRange{0, 1000});
    v("BA_bulletSpeed", BA_bulletSpeed, FieldRange{0.01, 1000});
    v("BA_soundBegin", BA_soundBegin);
    v("BA_soundEnd", BA_soundEnd);
  }
  static void operations(host::OpTable<BOSS_1>& t);

  // ---- Run-time state
  int currentHealth = 0;
  bool isDead = false;
  host::Vec3 velocity;
  float velocityXSmoothing = 0;
  bool moving = false;
  float mulSpeed = 1;
  bool isPlaying = false;
  bool isPlayerInRange = false;
  host::Vec2 _direction{1, 0};
  bool isBlinking = false;
  bool isMeleeAttacking = false;
  float ME_LastAttack = -1e9f;
  bool disapearing = false;
  std::vector<host::Vec3> disappearPoints, flyPoints;
  bool isAttackSpeed = false;
  int superAttackCurrentBulletNumber = 0;
  bool isSuperAttacking = false;
  bool isFallingObjectAttack = false;
  bool isFlyingAttackPrepare = false;
  bool isFlyingAttack = false;
  host::Vec2 targetFlyingAttack;
  bool isTornadoAttacking = false;
  bool TA_allowSpawn = false;
  host::Ref<host::GameObject> _BA_bullet;
  bool isBoomerangeAttacking = false;
  bool allowThrowObject = false;

  // Any of the attacks that keep the boss from walking and punching.
  bool isDoingOtherAttacking() const;
  // The busy flags as bits: 1 disapearing, 2 isAttackSpeed, 4 isSuperAttacking,
  // 8 isFallingObjectAttack, 16 isFlyingAttack, 32 isTornadoAttacking, 64 isBoomerangeAttacking.
  int busyMask() const;
  bool inFinale() const { return inFinale_; }

  void Play() override;
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;

  // ---- Special attacks
  void DisappearShowAction();
  void ThrowStoneCoAction();
  void SpeedAttackCoAction();
  void SuperAttackCoAction();
  void FallingObjectAttackCoAction();
  void FlyingAttackCoAction(bool throwStone, bool throwSpreadBullet);
  void TORNADOAttackCoAction();
  void BoomerangAttackCoAction();

  // ---- Animation events
  void AnimMeleeAttack();
  void AnimThrowAttack();
  void AnimSpreadAttack();
  void AnimTornatoAttack();
  void AnimBoomerang();

  void SetMoving(bool move);
  bool isFacingRight() const;
  void Flip();
  void LookAtPlayer();
  void DisableBoss();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void IGameOver() override;

  double WatchHealth() const override { return currentHealth; }
  double WatchState() const override;

  // A tornado's or boomerang's wait for its animation event gives up after this long.
  static constexpr float kAnimEventTimeout = 2;

 private:
  host::Coroutine ShowUpCo();
  host::Coroutine IdleCo(float min, float max);
  host::Coroutine MeleeCo();
  host::Coroutine BlinkCo();
  host::Coroutine FinaleCo();
  host::Coroutine DisappearCo();
  host::Coroutine SpeedAttackCo();
  host::Coroutine SuperAttackCo();
  host::Coroutine FallingObjectCo();
  host::Coroutine FlyingCo(bool throwStone, bool throwSpreadBullet);
  host::Coroutine DiveCo();
  host::Coroutine TornadoCo();
  host::Coroutine BoomerangCo();
  void Punch();
  void Die();
  void EndFlying();
  void GhostTrail(bool on);
  void WhiteLook(bool on);
  void Animate(std::string_view trigger);
  void AnimateBool(std::string_view name, bool value);
  // A marker's position, or nothing (and one warning naming it) when it is missing.
  bool Marker(const host::Ref<host::GameObject>& marker, const char* name, host::Vec3& at);
  void WarnOnce(const std::string& what);
  std::vector<host::Vec3> CollectGroup(const std::string& name, const char* field);
  void Preload();
  host::Vec3 Center() const;

  host::Ref<Controller2D> controller_;
  host::Ref<CheckTargetHelper> checkTarget_;
  host::Ref<host::AnimatorComponent> animator_;
  host::Ref<Boss1AttackOrder> attackOrder_;
  host::Ref<GhostSprite> ghost_;
  host::Ref<HealthBarEnemyNew> floatingBar_;
  std::vector<std::string> warned_;
  bool showingUp_ = false;
  bool inFinale_ = false;
  bool stopWalk_ = false;  // walking stopped this frame
  int speedId_ = -1;
};
