#pragma once
// The player character of a level: running with smoothed acceleration, jumping to heights given
// by designer values, cutting a jump short, extra air jumps, forced standing, the sit-down after a
// long fall, head bumps against blocks, standing events on platforms and the animation
// parameters. It keeps its own velocity, integrates gravity itself and moves through its
// Controller2D once per frame, in its late-frame step, then moves the camera.
//
// Wall sliding and the dash, damage and respawn, and the melee and dart attacks come with their
// own work; their places in the frame are marked below as seams that do nothing yet.
#include <string>
#include <vector>

#include "common/IListener.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "player/Controller2D.h"

class Player : public host::Component, public IListener {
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

  // ---- Health and god mode tuning read here (the rest comes with damage and respawn)
  int maxHealth = 0;
  bool GodMode = false;
  host::AudioClip godSoundKeep;

  // ---- Dash tuning read by this frame's steps (the dash itself comes later)
  DoggeType doggeType = DoggeType::OverObject;
  bool doggeCanMakeDamage = true;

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
  host::CoroutineHandle ForceStandingCoDo;
  // Wall and dash state, written by the wall and dash steps once they exist.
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
    v("ID", ID);
    v("centerPoint", centerPoint);
    v("imageCharacterSprite", imageCharacterSprite);
    v("moveSpeed", moveSpeed);
    v("accelerationTimeAirborne", accelerationTimeAirborne);
    v("accelerationTimeGrounded", accelerationTimeGrounded);
    v("maxJumpHeight", maxJumpHeight);
    v("minJumpHeight", minJumpHeight);
    v("timeToJumpApex", timeToJumpApex);
    v("numberOfJumpMax", numberOfJumpMax);
    v("mulSpeedc", mulSpeedc);
    v("JumpEffect", JumpEffect);
    v("landingFX", landingFX);
    v("fb_useFallingDown", fb_useFallingDown);
    v("fd_TimeToActive", fd_TimeToActive);
    v("fd_timeIdle", fd_timeIdle);
    v("fb_sound", fb_sound);
    v("_eqTime", _eqTime);
    v("_eqSpeed", _eqSpeed);
    v("_eqSize", _eqSize);
    v("jumpSound", jumpSound);
    v("jumpSoundVolume", jumpSoundVolume);
    v("landSound", landSound);
    v("landSoundVolume", landSoundVolume);
    v("wallSlideSound", wallSlideSound);
    v("wallSlideSoundVolume", wallSlideSoundVolume);
    v("meleeVocalSound", meleeVocalSound);
    v("meleeVocalSoundVolume", meleeVocalSoundVolume);
    v("rangeVocalSound", rangeVocalSound);
    v("rangeVocalSoundVolume", rangeVocalSoundVolume);
    v("allowMeleeAttack", allowMeleeAttack);
    v("allowRangeAttack", allowRangeAttack);
    v("maxHealth", maxHealth);
    v("GodMode", GodMode);
    v("godSoundKeep", godSoundKeep);
    v("doggeType", doggeType);
    v("doggeCanMakeDamage", doggeCanMakeDamage);
  }
  static void operations(host::OpTable<Player>& t);

  // ---- Properties
  int Health() const { return health_; }
  bool isGrounded() const;
  bool isPlaying() const { return isPlaying_; }
  bool isFinish() const { return isFinish_; }
  void isFinish(bool value) { isFinish_ = value; }
  bool isFrozen() const { return isFrozen_; }
  bool isDogging() const { return isDogging_; }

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
  // The attacks need the melee and ranged components, which come with the attack work. Without
  // them the operations do nothing, as they do on a character that has none.
  void MeleeAttack() {}
  void RangeAttack(bool /*power*/) {}
  void SetTripleDarts() {}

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

  // ---- Seams: their places in the frame are fixed; the work that fills them comes later.
  // Dash step of the late frame (wall sliding and dash); true ends the frame's work early.
  bool DoggeStep() { return false; }
  // Wall probe and wall slide of the late frame (wall sliding and dash).
  void CheckWall() {}
  // The wall jumps, tried instead of the ground and air jumps while sliding (wall sliding and dash).
  void WallJump() {}
  // The dash damage sweep at the end of the late frame (wall sliding and dash).
  void DoggeDamageSweep() {}
  // The analytics event of a fall out of the level (health, damage and respawn).
  void LogFallEvent() {}
  // Death on the game manager's final game over (health, damage and respawn).
  void Kill() {}

  // Keys, interned once per input state (ids belong to the Input that made them).
  struct Keys {
    const host::Input* state = nullptr;
    host::KeyId left = 0, right = 0, down = 0, up = 0;
    host::KeyId moveLeft = 0, moveRight = 0, moveDown = 0, jump = 0;
  };
  void resolveKeys();
  // Animation parameter ids, resolved once.
  struct AnimIds {
    int speed = -1, heightSpeed = -1, isGrounded = -1, isWall = -1, isDogging = -1, isDoggingSkill = -1;
    int doubleJump = -1, sitDown = -1;
  };

  Keys keys_;
  AnimIds animIds_;
  int health_ = 0;
  bool isPlaying_ = false;
  bool isFinish_ = false;
  bool isFrozen_ = false;
  bool isDogging_ = false;
  int playerLayer_ = 0;
  int ignoreAllLayer_ = 0;
  uint32_t blockMask_ = 0;
};
