#pragma once
// The stand-alone walker: it carries its own health, patrol, stun, death and one built-in weapon
// (WeaponsType), and does not share the configurable enemies' state machine. It patrols between
// two limits under gravity, waits and turns at walls, ledges and its limits, stands still while
// its look-ahead sees the player and attacks at `attackRate`, is stunned when hurt, and dies in
// one of three ways (DIEBEHAVIOR).
#include <vector>

#include "common/ICanTakeDamage.h"
#include "common/IListener.h"
#include "common/IWatchable.h"
#include "enemies/EnemyTypes.h"
#include "enemies/SpareSequences.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class Controller2D;
class CheckTargetHelper;
class HealthBarEnemyNew;
class SmartProjectileAttack;

class EnemyGrounded : public host::Component, public ICanTakeDamage, public IListener, public IWatchable {
 public:
  enum class WeaponsType { None = 0, Melee = 1, Fire = 2, Throw = 3, FireProjectileObj = 4, Spawn = 5 };
  // What `--watch` reads as the walker's state.
  enum class WatchState { Patrolling = 0, WaitingToTurn = 1, Melee = 2, Stunned = 3, Dead = 4 };

  // ---- Body and patrol
  float gravity = 35;  // units/s²
  float moveSpeed = 3;
  float waitingTurn = 0.5f;  // s before turning
  float sockingTime = 0.5f;  // s of stun after a hit that does not kill
  host::Ref<host::GameObject> BonusItem;
  host::Ref<host::GameObject> HurtEffect;
  host::Ref<host::GameObject> DestroyEffect;
  bool isAllowChasingPlayer = false;
  bool canBeFallDown = false;
  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  float health = 50;
  host::Vec2 healthBarOffset{0, 1.5f};
  bool doPatrol = true;
  float localLimitLeft = 3;
  float localLimitRight = 3;
  bool faceLeft = false;  // start facing left (maps set it; the picture looks right)

  // ---- Weapon
  WeaponsType attackType = WeaponsType::None;
  bool attackOnStart = false;
  host::Ref<CheckTargetHelper> checkTargetHelper;
  float attackRate = 2;  // s
  host::Ref<host::GameObject> meleePoint;
  float meleeAttackZone = 0.7f;
  float meleeAttackCheckPlayer = 0.1f;  // s from the "attack" animation to the hit test
  int meleeDamage = 20;
  host::Ref<host::GameObject> rangePoint;
  host::Ref<host::GameObject> rangeprojectile;
  int bulletDamage = 50;
  float bulletSpeed = 10;
  float angleThrow = 60;   // degrees
  float throwForce = 300;  // along the thrown object's own x axis
  host::Ref<host::GameObject> throwPosition;
  host::Ref<host::GameObject> _Grenade;
  host::Ref<host::GameObject> spawnPoint;
  host::Ref<host::GameObject> spawnObj;
  int maxSpawnActive = 3;

  // ---- Chase (a switch for level scripting: nothing in the game sets isChasing)
  float chaseSpeed = 3;
  float offsetPlayerY = 0.5f;
  float finishDistance = 0.5f;

  // ---- Sounds
  host::AudioClip soundRangAttack;
  host::AudioClip soundSpawnttack;
  host::AudioClip hurtSound;
  float hurtSoundVolume = 0.5f;
  host::AudioClip deadSound;
  float deadSoundVolume = 0.5f;

  template <class V>
  void fields(V& v) {
    using host::FieldRange;
    v("gravity", gravity, FieldRange{0, 200});
    v("moveSpeed", moveSpeed, FieldRange{0, 50});
    v("waitingTurn", waitingTurn, FieldRange{0, 60});
    v("sockingTime", sockingTime, FieldRange{0, 60});
    v("BonusItem", BonusItem);
    v("HurtEffect", HurtEffect);
    v("DestroyEffect", DestroyEffect);
    v("isAllowChasingPlayer", isAllowChasingPlayer);
    v("canBeFallDown", canBeFallDown);
    v("dieBehavior", dieBehavior, FieldRange{0, 2});
    v("health", health, FieldRange{-1e9, 1e9});
    v("healthBarOffset", healthBarOffset);
    v("doPatrol", doPatrol);
    v("localLimitLeft", localLimitLeft, FieldRange{0, 10000});
    v("localLimitRight", localLimitRight, FieldRange{0, 10000});
    v("faceLeft", faceLeft);
    v("attackType", attackType, FieldRange{0, 5});
    v("attackOnStart", attackOnStart);
    v("checkTargetHelper", checkTargetHelper);
    v("attackRate", attackRate, FieldRange{0, 600});
    v("meleePoint", meleePoint);
    v("meleeAttackZone", meleeAttackZone, FieldRange{0, 50});
    v("meleeAttackCheckPlayer", meleeAttackCheckPlayer, FieldRange{0, 60});
    v("meleeDamage", meleeDamage, FieldRange{0, 1e9});
    v("rangePoint", rangePoint);
    v("rangeprojectile", rangeprojectile);
    v("bulletDamage", bulletDamage, FieldRange{0, 1e9});
    v("bulletSpeed", bulletSpeed, FieldRange{0, 500});
    v("angleThrow", angleThrow, FieldRange{-360, 360});
    v("throwForce", throwForce, FieldRange{0, 100000});
    v("throwPosition", throwPosition);
    v("_Grenade", _Grenade);
    v("spawnPoint", spawnPoint);
    v("spawnObj", spawnObj);
    v("maxSpawnActive", maxSpawnActive, FieldRange{0, 100});
    v("chaseSpeed", chaseSpeed, FieldRange{0, 100});
    v("offsetPlayerY", offsetPlayerY, FieldRange{-100, 100});
    v("finishDistance", finishDistance, FieldRange{0, 100});
    v("soundRangAttack", soundRangAttack);
    v("soundSpawnttack", soundSpawnttack);
    v("hurtSound", hurtSound);
    v("hurtSoundVolume", hurtSoundVolume, FieldRange{0, 1});
    v("deadSound", deadSound);
    v("deadSoundVolume", deadSoundVolume, FieldRange{0, 1});
  }
  static void operations(host::OpTable<EnemyGrounded>& t);

  // ---- Run-time state
  float currentHealth = 0;
  bool isWaiting = false;
  float waitingTime = 0;
  float limitLeft = 0, limitRight = 0;  // absolute patrol bounds
  float attackRateCounter = 0;          // s until the next attack may start
  bool isDetectingPlayer = false;
  bool isChasing = false;
  host::Vec3 velocity;
  host::Vec2 _direction;  // walking direction, (±1, 0)
  float velocityXSmoothing = 0;
  host::Vec2 pushForce;
  bool isStop = false;  // set while the game holds every enemy still
  bool detectToWaiting = false;
  host::Vec2 waitingAfterPlayerGoHidingZone;

  bool isPlaying() const { return isPlaying_; }
  bool isSocking() const { return isSocking_; }
  bool isDead() const { return isDead_; }
  bool isFacingRight() const;
  size_t activeSpawned() const { return activeSpawnedObj_.size(); }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  void SetForce(float x, float y) { velocity = {x, y, 0}; }
  void ThrowGrenade();
  void Flip();

  // ---- Animation events
  void AnimFire();
  void AnimSpawn();

  void IOnStopMovingOn() override;
  void IOnStopMovingOff() override;

  double WatchHealth() const override { return currentHealth; }
  double WatchState() const override;

  // Seconds a dead walker stays before it is removed (NORMAL and FALLOUT deaths).
  static constexpr float kCorpseTime = 1;
  // Upward speed of a FALLOUT death, units/s, and its fall.
  static constexpr float kFallOutJump = 8;
  static constexpr float kFallOutGravity = 35;

 private:
  void Attack(host::GameObject* target);
  void StartMelee();
  void HitEvent();
  void Dead();
  void PlaceFromPool(host::GameObject* templ, host::Vec2 at);
  host::Coroutine MeleeCo(float delay);
  host::Coroutine StunCo();
  host::Vec2 pointOf(const host::Ref<host::GameObject>& marker) const;

  host::Ref<Controller2D> controller_;
  host::Ref<host::AnimatorComponent> animator_;
  host::Ref<HealthBarEnemyNew> healthBar_;
  host::Ref<SmartProjectileAttack> smartProjectileAttack_;
  std::vector<host::Ref<host::GameObject>> activeSpawnedObj_;
  bool isPlaying_ = false;
  bool isSocking_ = false;
  bool isDead_ = false;
  bool inMelee_ = false;
  bool started_ = false;
  int speedId_ = -1;
  SpareSequences spares_;
};
