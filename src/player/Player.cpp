#include "player/Player.h"

#include <cmath>

#include "common/ICameraDriver.h"
#include "common/IPlayerAttacks.h"
#include "common/SmoothDamp.h"
#include "common/SpawnSystemHelper.h"
#include "flow/DefaultValue.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "common/Controller2D.h"
#include "player/GhostSprite.h"
#include "common/IStandOnEvent.h"

using namespace host;

namespace {
constexpr float kHeadRayLength = 0.5f;  // how far above the head a block still counts as bumped
// How far below the camera's lower limit a dead body stops falling.
constexpr float kFallOutParkDepth = 20;
}

void Player::operations(OpTable<Player>& t) {
  t("MoveLeft", &Player::MoveLeft);
  t("MoveRight", &Player::MoveRight);
  t("StopMove", &Player::StopMove);
  t("FallDown", &Player::FallDown);
  t("Jump", &Player::Jump);
  t("JumpOff", &Player::JumpOff);
  t("Flip", &Player::Flip);
  t("ForceStanding", &Player::ForceStanding);
  t("PausePlayer", &Player::PausePlayer);
  t("HoldingNormalBullet", &Player::HoldingNormalBullet);
  t("MeleeAttack", &Player::MeleeAttack);
  t("RangeAttack", &Player::RangeAttack);
  t("SetTripleDarts", &Player::SetTripleDarts);
  t("IPlay", &Player::IPlay);
  t("ISuccess", &Player::ISuccess);
  t("IGameOver", &Player::IGameOver);
  t("Dogge", &Player::Dogge);
  t("StopDogge", &Player::StopDogge);
  t("AllowCheckWall", &Player::AllowCheckWall);
  t("Kill", &Player::Kill);
  t("GameFinish", &Player::GameFinish);
  t("InitGodmode", &Player::InitGodmode);
  t("Frozen", &Player::Frozen);
}

bool Player::isGrounded() const { return controller && controller->collisions.below; }

// ------------------------------------------------------------------------------------ creation

void Player::Awake() {
  controller = getComponent<Controller2D>();
  anim = gameObject()->getComponentInChildren<AnimatorComponent>();
  if (!imageCharacterSprite) imageCharacterSprite = gameObject()->getComponentInChildren<SpriteRenderer>();
  ghostSprite = getComponent<GhostSprite>();
  SetGhost(false);
  if (!controller)
    Log::error("Player on '" + gameObject()->path() + "': no Controller2D on the object; the player cannot move");
  if (!anim) Log::error("Player on '" + gameObject()->path() + "': no Animator on the object or its children");
}

void Player::Start() {
  // From now on the camera moves only when the player says so, right after the player's move.
  if (ICameraDriver* camera = ICameraDriver::Get()) camera->TakeManualControl();

  gravity = -2 * maxJumpHeight / (timeToJumpApex * timeToJumpApex);
  maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
  minJumpVelocity = std::sqrt(2 * std::fabs(gravity) * minJumpHeight);

  health_ = maxHealth;
  shield_ = std::max(static_cast<int>(GlobalValue::UpgradeItemPower("shield")), 0);
  numberOfJumpLeft = numberOfJumpMax;
  isFacingRight = transform().localScale().x > 0;

  soundFx = gameObject()->addComponent<AudioSource>();
  soundFx->clip = wallSlideSound;
  soundFx->loop = true;
  soundFx->volume = wallSlideSoundVolume;
  godSoundLoop = gameObject()->addComponent<AudioSource>();
  godSoundLoop->clip = godSoundKeep;
  godSoundLoop->loop = true;
  godSoundLoop->volume = 0;  // turned up while god mode lasts
  if (!godSoundKeep.empty()) godSoundLoop->play();

  playerLayer_ = LayerMask::NameToLayer("Player");
  ignoreAllLayer_ = LayerMask::NameToLayer("IgnoreAll");
  hidingZoneLayer_ = LayerMask::NameToLayer("HidingZone");
  enemiesLayer_ = LayerMask::NameToLayer("Enemies");
  sweepTargets_.reserve(kMaxSweepTargets);
  blockMask_ = LayerMask::GetMask({"Platform"});
  if (anim) {
    animIds_.speed = anim->parameterId("speed");
    animIds_.heightSpeed = anim->parameterId("height_speed");
    animIds_.isGrounded = anim->parameterId("isGrounded");
    animIds_.isWall = anim->parameterId("isWall");
    animIds_.isDogging = anim->parameterId(doggeCanMakeDamage ? "isDoggingSkill" : "isDogging");
    animIds_.doubleJump = anim->parameterId("doubleJump");
    animIds_.sitDown = anim->parameterId("sitDown");
    animIds_.hurt = anim->parameterId("hurt");
    animIds_.dead = anim->parameterId("dead");
    animIds_.finish = anim->parameterId("finish");
    animIds_.reset = anim->parameterId("reset");
  }
  // The level-limit and fall-out checks read the corners of the previous move; give them the
  // starting ones for the first frame.
  if (controller) controller->UpdateRaycastOrigins();
  keys_.refresh();
}

void Player::OnDisable() {
  // Deactivation stops the forced-standing sequence; it must not leave the hold on for good.
  forceStannding = false;
  ForceStandingCoDo = {};
}

// ----------------------------------------------------------------------------- per-frame step

void Player::Update() {
  if (isFrozen_ || !controller) return;
  const float dt = Time::deltaTime();

  HandleInput();
  // A runner runs right whatever is pressed, as if Right were held: it faces the way it runs and
  // presses into the walls it meets, so it slides down them and climbs them with wall jumps (the
  // runner's touch controls have no direction buttons). A Down press still drops through planks.
  if (forceRunning && isPlaying_) {
    input.x = 1;
    if (!isFacingRight) Flip();
  }
  HandleAnimation();

  // Horizontal speed: a critically damped approach to the target speed, without overshoot.
  const float target = (forceRunning ? 1.0f : input.x) * moveSpeed * mulSpeedc;
  const float smoothTime = controller->collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne;
  velocity.x = SmoothDamp(velocity.x, target, velocityXSmoothing, smoothTime, dt);

  velocity.y += gravity * dt;

  // Landing, judged by the contacts of the previous move.
  if (controller->collisions.below && !isPlayedLandSound) {
    isPlayedLandSound = true;
    SoundManager::PlaySfx(landSound, landSoundVolume);
    PlaceEffect(landingFX);
  } else if (!controller->collisions.below && isPlayedLandSound) {
    isPlayedLandSound = false;
  }

  // Physics layer: normal, or passing over enemies during an over-object dash.
  if (!GodMode && !isBlinking && isPlaying_) {
    int layer = gameObject()->layer();
    if (!isDogging_) layer = playerLayer_;
    else if (doggeType == DoggeType::OverObject) layer = ignoreAllLayer_;
    // Only a real change: every layer change makes the physics re-check all colliders' layers.
    if (layer >= 0 && layer != gameObject()->layer()) gameObject()->setLayer(layer);
  }

  if (controller->collisions.above) CheckBlock();

  if (isHoldNormalBullet && DefaultValue::Instance &&
      DefaultValue::Instance->normalBulletType == DefaultValue::NormalBulletType::HoldShooting)
    RangeAttack(false);  // the ranged attack keeps its own rate
}

void Player::HandleInput() {
  using K = KeyBindings;
  keys_.refresh();
  const KeyBindings& k = keys_;

  if (k.held(K::MoveLeft)) {
    if (isPlaying_) {
      input = {-1, 0};
      if (isFacingRight) Flip();
    }
  } else if (k.held(K::MoveRight)) {
    if (isPlaying_) {
      input = {1, 0};
      if (!isFacingRight) Flip();
    }
  } else if (k.released(K::MoveLeft) || k.released(K::MoveRight)) {
    input = {0, 0};
  }

  if (k.pressed(K::MoveDown)) input = {0, -1};
  if (k.released(K::MoveDown)) input = {0, 0};

  if (k.pressed(K::Jump)) Jump();
  if (k.released(K::Jump)) JumpOff();

  if (k.pressed(K::NormalBullet)) {
    HoldingNormalBullet(true);
    RangeAttack(false);
  }
  if (k.released(K::NormalBullet)) HoldingNormalBullet(false);
  if (k.pressed(K::PowerBullet)) RangeAttack(true);
  if (k.pressed(K::Melee)) MeleeAttack();
}

void Player::HandleAnimation() {
  AnimatorComponent* a = anim.get();
  if (!a) return;
  a->setFloat(animIds_.speed, std::fabs(velocity.x));
  a->setFloat(animIds_.heightSpeed, velocity.y);
  a->setBool(animIds_.isGrounded, controller->collisions.below);
  a->setBool(animIds_.isWall, wallSliding);
  a->setBool(animIds_.isDogging, isDogging_);
}

// ---------------------------------------------------------------------------- late-frame step

void Player::LateUpdate() {
  if (isFrozen_ || !controller) return;
  const float dt = Time::deltaTime();

  if (isDogging_ && DoggeStep()) return;
  if (!isDead) CheckWall();
  if (wallSliding && !isDogging_) velocity.x = 0;

  ICameraDriver* driver = ICameraDriver::Get();
  Vec2 camMin, camMax;
  const bool camera = driver && driver->Limits(camMin, camMax);
  const auto& corners = controller->raycastOrigins;  // of the previous move
  if (camera && ((corners.bottomLeft.x < camMin.x && velocity.x < 0) ||
                 (corners.bottomRight.x > camMax.x && velocity.x > 0)))
    velocity.x = 0;

  if (forceStannding) velocity.x = 0;

  if (camera && corners.bottomLeft.y < camMin.y) {
    // Fell out of the level: repeated every frame while below; the game manager ignores repeats.
    // The event is logged once per death, only for a living player in play (in Waiting the
    // player is alive only in the grace time after a continue).
    GameManager* gm = GameManager::Instance.get();
    // A death is reported once per life: a dead body lying below adds nothing.
    if (gm && !isDead && (gm->State == GameState::Playing || gm->State == GameState::Waiting)) LogFallEvent();
    if (gm && !isDead) gm->GameOver(false);
    // A dead body well below the level stays there instead of falling for ever (after the final
    // game over nothing brings it back).
    if (isDead && corners.bottomLeft.y < camMin.y - kFallOutParkDepth) {
      velocity = {};
      return;
    }
  }

  controller->Move(velocity * dt, isDogging_ ? doggeDirection : input, false);

  if (!isDead && camera) driver->DoFollowPlayer();

  const auto& hits = controller->collisions;
  if (hits.above || hits.below) velocity.y = 0;

  if (hits.below) {
    allowCheckWall = true;
    firstContactWall = true;
    numberOfJumpLeft = 0;
    timeToWallUnstick = 0;
    allowGrapNextWall = false;
    CheckBelow();
    if (fd_timeCounter >= fd_TimeToActive) DoIdleAndShake();
    fd_timeCounter = 0;
  } else if (fb_useFallingDown) {
    if (velocity.y < 0 && !wallSliding && !isDogging_)
      fd_timeCounter += dt;
    else
      fd_timeCounter = 0;
  }

  if (isDogging_ && doggeCanMakeDamage) DoggeDamageSweep();

  lastPosX = transform().position().x;
}

// ------------------------------------------------------------------------------- operations

void Player::MoveLeft() {
  if (!isPlaying_) return;
  input = {-1, 0};
  if (isFacingRight) Flip();
}

void Player::MoveRight() {
  if (!isPlaying_) return;
  input = {1, 0};
  if (!isFacingRight) Flip();
}

void Player::Jump() {
  if (!isPlaying_ || forceStannding || !controller) return;
  if (wallSliding) {
    WallJump();
    return;
  }
  if (controller->collisions.below) {
    velocity.y = maxJumpVelocity;
    PlaceEffect(JumpEffect);
    SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
    numberOfJumpLeft = numberOfJumpMax;
    return;
  }
  // Air jumps are the short jump. The counter is zeroed on every grounded frame, so walking off a
  // ledge leaves none.
  numberOfJumpLeft -= 1;
  if (numberOfJumpLeft < 1) return;
  if (anim) anim->setTrigger(animIds_.doubleJump);
  velocity.y = minJumpVelocity;
  PlaceEffect(JumpEffect);
  SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
}

void Player::JumpOff() {
  if (velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;
}

void Player::Flip() {
  if (wallSliding || forceStannding) return;
  Vec3 scale = transform().localScale();
  scale.x = -scale.x;
  transform().setLocalScale(scale);
  isFacingRight = scale.x > 0;
}

void Player::ForceStanding(float delay) {
  if (ForceStandingCoDo) stopCoroutine(ForceStandingCoDo);
  ForceStandingCoDo = startCoroutine(ForceStandingCo(delay));
}

Coroutine Player::ForceStandingCo(float delay) {
  input.x = 0;
  forceStannding = true;
  velocity.x = 0;
  co_await WaitForSeconds{delay};
  forceStannding = false;
  ForceStandingCoDo = {};
}

void Player::PausePlayer(bool pause) {
  input = {0, 0};
  isPlaying_ = !pause && !isDead;  // the end of a cut scene does not bring the dead back
}

void Player::SetForce(Vec2 force, bool springPush) {
  if (!springPush && (isBlinking || GodMode)) return;
  velocity = {force.x, force.y, 0};
  if (springPush) {
    fd_timeCounter = 0;
    numberOfJumpLeft = numberOfJumpMax;
  }
}

// ------------------------------------------------------------------------------ game flow

void Player::IPlay() {
  isPlaying_ = true;
  forceRunning = LevelMapType::Instance && LevelMapType::Instance->controllerType == LevelMapType::CONTROLLER::RUNNER;
}

void Player::ISuccess() {
  if (forceRunning) input = {0, 0};  // the runner stops at the flag
  forceRunning = false;
}

void Player::IGameOver() { Kill(); }

// -------------------------------------------------------------------------------- helpers

void Player::CheckBlock() {
  const Rect box = controller->bounds();
  const Vec2 top[3] = {{box.x + box.w * 0.5f, box.y + box.h}, {box.x, box.y + box.h}, {box.x + box.w, box.y + box.h}};
  // Each ray is its own bump: a block under two or three of them is hit two or three times.
  for (const Vec2& from : top)
    if (RaycastHit2D hit = Physics2D::Raycast(from, {0, 1}, kHeadRayLength, blockMask_))
      hit.gameObject()->sendMessage("BoxHit");  // blocks and treasure boxes answer it
}

void Player::CheckBelow() {
  GameObject* under = controller->collisions.ClosestHit.gameObject();
  if (!under) return;
  if (auto* receiver = under->getComponent<IStandOnEvent>()) receiver->StandOnEvent(gameObject());
}

void Player::DoIdleAndShake() {
  if (anim) anim->setTrigger(animIds_.sitDown);
  SoundManager::PlaySfx(fb_sound);
  if (ICameraDriver* camera = ICameraDriver::Get()) camera->EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
  ForceStanding(fd_timeIdle);
}

void Player::PlaceEffect(const Ref<GameObject>& effect) {
  GameObject* source = effect.get();
  if (!source) return;
  if (GameObject* copy = SpawnSystemHelper::GetNextObject(source, true))
    copy->transform().setPosition(transform().position());
}

// ------------------------------------------------------------------------------------ attacks

void Player::MeleeAttack() {
  auto* melee = getComponent<IMeleeAttack>();
  if (!isPlaying_ || wallSliding || !allowMeleeAttack || !melee) return;
  melee->Attack();
  // Every accepted press, whatever the combo did with it.
  if (anim) anim->setInteger("combo_", melee->CurrentCombo());
  SoundManager::PlaySfx(meleeVocalSound, meleeVocalSoundVolume);
  if (isGrounded()) ForceStanding(0.2f);
}

void Player::RangeAttack(bool power) {
  auto* range = getComponent<IRangeAttack>();
  if (!isPlaying_ || !allowRangeAttack || !range || !range->Fire(power)) return;
  if (anim) anim->setTrigger("range_attack");
  SoundManager::PlaySfx(rangeVocalSound, rangeVocalSoundVolume);
  if (range->StandToFire() && isGrounded()) ForceStanding(range->StandTime());
}

void Player::SetTripleDarts() {
  if (auto* range = getComponent<IRangeAttack>()) range->SetTripleDarts();
}
