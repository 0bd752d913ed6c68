#pragma once
// The player character of a level: running with smoothed acceleration, jumping to heights given
// by designer values, cutting a jump short, extra air jumps, forced standing, the sit-down after a
// long fall, head bumps against blocks, standing events on platforms and the animation
// parameters. It keeps its own velocity, integrates gravity itself and moves through its
// Controller2D once per frame, in its late-frame step, then moves the camera.
//
// On walls it clings and slides (three speed limits, a short cling time with no input) and
// jumps off in three ways; the dash (Dogge) runs at a constant speed without gravity, may pass
// over enemies on its own layer and hurts what it sweeps through. From the outside it takes
// damage (a short blink of invulnerability, knock-back), dies, respawns at the checkpoint, and
// reacts to the trigger zones its zone child touches (PlayerTriggerZone). The wall and dash code
// is in PlayerWallDash.cpp, the damage and respawn code in PlayerHealth.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ICanTakeDamage.h"
#include "common/IListener.h"
#include "common/IPlayer.h"
#include "common/LayerMaskField.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "host/analytics/Analytics.h"
#include "common/Controller2D.h"
#include "player/KeyBindings.h"

class GhostSprite;

class Player : public host::Component, public IListener, public ICanTakeDamage, public IPlayer {
 public:
  enum class GodType { Blinking = 0, FX = 1 };
  enum class GodObstacles { Through = 0, GetKill = 1 };
  enum class DoggeType { OverObject = 0, HitObject = 1 };

  // ---- Links and identity
  int ID = 1;
  host::Ref<host::GameObject> centerPoint;
  host::Ref<Controller2D> controller;
  host::Ref<host::AnimatorComponent> anim;
  host::Ref<host::SpriteRenderer> imageCharacterSprite;
  host::Ref<host::AudioSource> soundFx;        // wall-slide loop, made at start
  host::Ref<host::AudioSource> godSoundLoop;   // god-mode loop, made at start at volume 0
  host::Ref<GhostSprite> ghostSprite;          // the after-image trail, optional

  // ---- Locomotion tuning
  float moveSpeed = 3;
  float accelerationTimeAirborne = 0.2f;
  float accelerationTimeGrounded = 0.1f;
  float maxJumpHeight = 3;
  float minJumpHeight = 1.1f;
  float timeToJumpApex = 0.4f;
  int numberOfJumpMax = 1;
  float mulSpeedc = 1;
  host::Ref<host::GameObject> JumpEffect;
  host::Ref<host::GameObject> landingFX;

  // ---- Long-fall sit-down
  bool fb_useFallingDown = false;
  float fd_TimeToActive = 1;
  float fd_timeIdle = 1;
  host::AudioClip fb_sound;
  float _eqTime = 0.1f;
  float _eqSpeed = 60;
  float _eqSize = 1;

  // ---- Sounds
  std::vector<host::AudioClip> jumpSound;
  float jumpSoundVolume = 0.5f;
  host::AudioClip landSound;
  float landSoundVolume = 0.5f;
  host::AudioClip wallSlideSound;
  float wallSlideSoundVolume = 0.5f;
  std::vector<host::AudioClip> meleeVocalSound;
  float meleeVocalSoundVolume = 0.8f;
  std::vector<host::AudioClip> rangeVocalSound;
  float rangeVocalSoundVolume = 0.8f;

  // ---- Attack switches
  bool allowMeleeAttack = false;
  bool allowRangeAttack = false;

  // ---- Health and god mode
  int maxHealth = 0;
  host::Ref<host::GameObject> HurtEffect;  // pool template placed where a hit lands
  host::Ref<host::GameObject> respawnFX;   // template copied where the player comes back
  float rateGetDmg = 0.5f;                 // s of blinking after a hit
  float knockbackForce = 10;               // units/s
  std::vector<host::AudioClip> hurtSound;
  float hurtSoundVolume = 0.5f;
  std::vector<host::AudioClip> deadSound;
  float deadSoundVolume = 0.5f;
  host::AudioClip respawnSound;
  bool GodMode = false;
  host::Color godBlinkColor{0.2f, 0.2f, 0.2f, 1};
  float godDamageRate = 0.5f;  // s between two contact hits in god mode
  // Whether god mode protects against instant-kill objects (deep water, bottomless spikes).
  GodObstacles godObstacles = GodObstacles::Through;
  host::AudioClip godSoundKeep;
  GodType godEffectType = GodType::Blinking;
  float godTimer = 7;  // s
  int godmodeDamage = 50;

  // ---- Wall tuning
  bool allowSlideWall = false;
  bool wallSlideJumpUp = false;
  host::Vec2 wallJumpClimb;  // units/s: x away from the wall, y up
  host::Vec2 wallJumpOff;
  host::Vec2 wallLeap;
  LayerMaskField wallLayer;
  float wallSlideSpeedHold = 0.15f;           // units/s, pressing towards the wall
  float wallSlideSpeedNoHold = 0.5f;          // units/s, no horizontal input
  float wallSlideSpeedLookOtherSide = 0.3f;   // units/s, pressing away
  float wallStickTime = 0.25f;                // s of clinging with no input
  host::Ref<host::GameObject> checkWallUp;    // start points of the two wall probes
  host::Ref<host::GameObject> checkWallDown;

  // ---- Dash tuning
  DoggeType doggeType = DoggeType::OverObject;
  float speedDogge = 20;    // units/s
  float timeDogge = 0.25f;  // s
  float doggePowerBar = 100;
  bool unlimitedDogge = true;
  float doggeConsume = 10;  // energy per second of dash
  bool useDoggeGhostFX = true;
  bool doggeCanMakeDamage = true;
  int doggeDamage = 100;
  float checkDoggeTargetHeight = 1;  // units
  LayerMaskField doggeTargetLayer;
  host::AudioClip soundDogge;
  bool playEarthQuakeOnHitDogge = true;

  // ---- Run-time state
  host::Vec3 velocity;
  host::Vec2 input;
  bool isFacingRight = true;
  float gravity = 0;
  float maxJumpVelocity = 0;
  float minJumpVelocity = 0;
  float velocityXSmoothing = 0;
  int numberOfJumpLeft = 0;
  bool isDead = false;
  bool forceRunning = false;
  bool forceStannding = false;
  bool isPlayedLandSound = false;
  float fd_timeCounter = 0;
  bool isHoldNormalBullet = false;
  bool isBlinking = false;
  float lastGodDamage = 0;
  float XXspeed = 1;
  float XXtime = 0;
  host::CoroutineHandle ForceStandingCoDo;
  bool wallSliding = false;
  int wallDirX = 0;
  float timeToWallUnstick = 0;
  bool allowCheckWall = true;
  bool firstContactWall = true;
  bool allowGrapNextWall = false;
  host::Vec2 doggeDirection;
  float lastPosX = 0;

  template <class V>
  void fields(V& v) {
    v("ID", ID, host::FieldRange{0, 1000000});
    v("centerPoint", centerPoint);
    v("imageCharacterSprite", imageCharacterSprite);
    v("moveSpeed", moveSpeed, host::FieldRange{0, 100});
    v("accelerationTimeAirborne", accelerationTimeAirborne, host::FieldRange{0, 10});
    v("accelerationTimeGrounded", accelerationTimeGrounded, host::FieldRange{0, 10});
    v("maxJumpHeight", maxJumpHeight, host::FieldRange{0, 100});
    v("minJumpHeight", minJumpHeight, host::FieldRange{0, 100});
    v("timeToJumpApex", timeToJumpApex, host::FieldRange{0.01, 10});
    v("numberOfJumpMax", numberOfJumpMax, host::FieldRange{0, 100});
    v("mulSpeedc", mulSpeedc, host::FieldRange{0, 100});
    v("JumpEffect", JumpEffect);
    v("landingFX", landingFX);
    v("fb_useFallingDown", fb_useFallingDown);
    v("fd_TimeToActive", fd_TimeToActive, host::FieldRange{0, 3600});
    v("fd_timeIdle", fd_timeIdle, host::FieldRange{0, 3600});
    v("fb_sound", fb_sound);
    v("_eqTime", _eqTime, host::FieldRange{0, 60});
    v("_eqSpeed", _eqSpeed, host::FieldRange{0, 1000});
    v("_eqSize", _eqSize, host::FieldRange{0, 100});
    v("jumpSound", jumpSound);
    v("jumpSoundVolume", jumpSoundVolume, host::FieldRange{0, 1});
    v("landSound", landSound);
    v("landSoundVolume", landSoundVolume, host::FieldRange{0, 1});
    v("wallSlideSound", wallSlideSound);
    v("wallSlideSoundVolume", wallSlideSoundVolume, host::FieldRange{0, 1});
    v("meleeVocalSound", meleeVocalSound);
    v("meleeVocalSoundVolume", meleeVocalSoundVolume, host::FieldRange{0, 1});
    v("rangeVocalSound", rangeVocalSound);
    v("rangeVocalSoundVolume", rangeVocalSoundVolume, host::FieldRange{0, 1});
    v("allowMeleeAttack", allowMeleeAttack);
    v("allowRangeAttack", allowRangeAttack);
    v("maxHealth", maxHealth, host::FieldRange{0, 1000000});
    v("HurtEffect", HurtEffect);
    v("respawnFX", respawnFX);
    v("rateGetDmg", rateGetDmg, host::FieldRange{0, 60});
    v("knockbackForce", knockbackForce, host::FieldRange{0, 1000});
    v("hurtSound", hurtSound);
    v("hurtSoundVolume", hurtSoundVolume, host::FieldRange{0, 1});
    v("deadSound", deadSound);
    v("deadSoundVolume", deadSoundVolume, host::FieldRange{0, 1});
    v("respawnSound", respawnSound);
    v("GodMode", GodMode);
    v("godBlinkColor", godBlinkColor);
    v("godDamageRate", godDamageRate, host::FieldRange{0, 60});
    v("godObstacles", godObstacles, host::FieldRange{0, 1});
    v("godSoundKeep", godSoundKeep);
    v("godEffectType", godEffectType, host::FieldRange{0, 1});
    v("godTimer", godTimer, host::FieldRange{0, 3600});
    v("godmodeDamage", godmodeDamage, host::FieldRange{0, 1000000});
    v("allowSlideWall", allowSlideWall);
    v("wallSlideJumpUp", wallSlideJumpUp);
    v("wallJumpClimb", wallJumpClimb);
    v("wallJumpOff", wallJumpOff);
    v("wallLeap", wallLeap);
    v("wallLayer", wallLayer);
    v("wallSlideSpeedHold", wallSlideSpeedHold, host::FieldRange{0, 100});
    v("wallSlideSpeedNoHold", wallSlideSpeedNoHold, host::FieldRange{0, 100});
    v("wallSlideSpeedLookOtherSide", wallSlideSpeedLookOtherSide, host::FieldRange{0, 100});
    v("wallStickTime", wallStickTime, host::FieldRange{0, 60});
    v("checkWallUp", checkWallUp);
    v("checkWallDown", checkWallDown);
    v("doggeType", doggeType, host::FieldRange{0, 1});
    v("speedDogge", speedDogge, host::FieldRange{0, 1000});
    v("timeDogge", timeDogge, host::FieldRange{0, 60});
    v("doggePowerBar", doggePowerBar, host::FieldRange{0, 1000000});
    v("unlimitedDogge", unlimitedDogge);
    v("doggeConsume", doggeConsume, host::FieldRange{0, 1000000});
    v("useDoggeGhostFX", useDoggeGhostFX);
    v("doggeCanMakeDamage", doggeCanMakeDamage);
    v("doggeDamage", doggeDamage, host::FieldRange{0, 1000000});
    v("checkDoggeTargetHeight", checkDoggeTargetHeight, host::FieldRange{0, 100});
    v("doggeTargetLayer", doggeTargetLayer);
    v("soundDogge", soundDogge);
    v("playEarthQuakeOnHitDogge", playEarthQuakeOnHitDogge);
  }
  static void operations(host::OpTable<Player>& t);

  // ---- Properties
  int Health() const { return health_; }
  // The name of what hurt the player last (the object that dealt the hit, see HitSource) and the
  // frame it happened in.
  std::string_view hurtBy() const { return hurtBy_; }
  long hurtFrame() const { return hurtFrame_; }
  bool isGrounded() const;
  bool isPlaying() const { return isPlaying_; }
  bool isFinish() const { return isFinish_; }
  void isFinish(bool value) { isFinish_ = value; }
  bool isFrozen() const { return isFrozen_; }
  bool isDogging() const { return isDogging_; }
  bool isTeleporting() const { return static_cast<bool>(teleportCo_); }

  // ---- Movement operations (input mapping and level objects)
  void MoveLeft();
  void MoveRight();
  void StopMove() { input = {0, 0}; }
  void FallDown() { input = {0, -1}; }
  void Jump();
  void JumpOff();
  void Flip();
  void ForceStanding(float delay);
  void PausePlayer(bool pause);
  // Pushes: springs, knock-back zones, bosses. Ignored while blinking or in god mode unless it
  // is a spring's push, which also gives back every jump.
  void SetForce(host::Vec2 force, bool springPush);
  void AddForce(host::Vec2 force) { velocity += host::Vec3(force.x, force.y, 0); }
  void HoldingNormalBullet(bool holdNormal) { isHoldNormalBullet = holdNormal; }

  // ---- Walls and the dash
  // Starts a dash; refused while not playing or frozen, already dashing, pressing down, or
  // sliding on a wall without pressing away from it. `isDoublePress` changes nothing.
  void Dogge(bool isDoublePress);
  void StopDogge();
  void AllowCheckWall();

  // ---- Health, death and respawn
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  void GiveHealth(int hearthToGive, host::GameObject* instigator);
  // Death: called by the game manager (and through IGameOver). Does nothing to a player that is
  // already dead.
  void Kill() override;
  void RespawnAt(host::Vec2 pos) override;
  void GameFinish() override;
  // God mode for godTimer seconds; a second call while it lasts changes nothing.
  void InitGodmode();
  void SpeedBoost(float Xspeed, float time, bool allowEffect);
  void Teleport(host::Vec3 newPos, float timer);
  void Frozen(bool is_enable);
  // The reactions to another object's trigger zone, reported by the player's zone child.
  void ZoneEnter(host::Collider2D* other);
  void ZoneStay(host::Collider2D* other);
  // The attacks use the MeleeAttack and RangeAttack components on the same object; without one
  // the operation does nothing, as on a character that has none.
  void MeleeAttack();
  void RangeAttack(bool power);
  void SetTripleDarts();

  // ---- Game-flow events
  void IPlay() override;
  void ISuccess() override;
  void IGameOver() override;

  // ---- Frame
  void Awake() override;
  void Start() override;
  void Update() override;      // the per-frame step
  void LateUpdate() override;  // the late-frame step: move, camera, grounded bookkeeping
  void OnDisable() override;

 private:
  void HandleInput();
  void HandleAnimation();
  void CheckBlock();
  void CheckBelow();
  void DoIdleAndShake();
  void PlaceEffect(const host::Ref<host::GameObject>& effect);
  host::Coroutine ForceStandingCo(float delay);

  // Dash step of the late frame; true ends the frame's work early.
  bool DoggeStep();
  // Wall probe and wall slide of the late frame.
  void CheckWall();
  void SlideOnWall(const Controller2D::CollisionInfo& hits);
  // The wall jumps, tried instead of the ground and air jumps while sliding.
  void WallJump();
  // The dash damage sweep at the end of the late frame.
  void DoggeDamageSweep();
  // A dash stopped by a solid damageable object (a crate) strikes it: the body halts at its face,
  // short of where the sweep of the centre's path reaches.
  void StrikeDashStopper();
  void StrikeDashTargets(host::Vec2 centre, host::Vec2 size, float dir);
  // Ends a dash however it ends: trail off, the pending timed end cancelled, the layer restored.
  void EndDogge();
  // Puts the box flush against the wall that stopped the last move, if one did.
  void SnapToDashWall();
  bool IsNeverWall(const host::GameObject* object) const;
  void StopWallLoop();
  void SetGhost(bool on);
  // The analytics event of a fall out of the level.
  void LogFallEvent();
  // The "GameOver" event: "level", "reason", then `extra` if given, then the standard rest.
  void LogGameOver(const char* reason, const host::AnalyticsParam* extra);
  void Tint(host::Color c);
  void ResetAnimation();
  // Calls `begin`, blinks `blinks` times (tinted, then white, 0.1 s each), ends white and calls
  // `done`: the hurt and respawn blinking and the blinking god mode share it.
  host::Coroutine BlinkCo(int blinks, void (Player::*begin)(), void (Player::*done)());
  host::Coroutine BlinkingCo(float time);
  void BeginBlinking();
  void EndBlinking();
  host::Coroutine GodmodeCo();
  host::Coroutine GodFxCo();  // god mode with its effect instead of the blinking
  void BeginGodmode();
  void EndGodmode();
  host::Coroutine SpeedBoostCo(bool allowEffect);
  host::Coroutine TeleportCo(host::Vec3 newPos, float timer);

  // Animation parameter ids, resolved once.
  struct AnimIds {
    int speed = -1, heightSpeed = -1, isGrounded = -1, isWall = -1, isDogging = -1, isDoggingSkill = -1;
    int doubleJump = -1, sitDown = -1;
    int hurt = -1, dead = -1, finish = -1, reset = -1;
  };

  KeyBindings keys_;  // the level's keys, read every frame by HandleInput
  AnimIds animIds_;
  int health_ = 0;
  int shield_ = 0;  // the bought shield: points taken off every hit, read at start
  std::string hurtBy_;
  long hurtFrame_ = -1;
  bool isPlaying_ = false;
  bool isFinish_ = false;
  bool isFrozen_ = false;
  bool isDogging_ = false;
  int playerLayer_ = 0;
  int ignoreAllLayer_ = 0;
  int hidingZoneLayer_ = -1;
  int enemiesLayer_ = -1;
  uint32_t blockMask_ = 0;
  host::CoroutineHandle blinkCo_;
  host::CoroutineHandle teleportCo_;
  // The objects this frame's dash sweep hurts, kept apart from the query's reused buffer.
  static constexpr size_t kMaxSweepTargets = 16;
  std::vector<host::Ref<host::GameObject>> sweepTargets_;
  std::array<host::Vec2, kMaxSweepTargets> sweepPoints_{};
};
