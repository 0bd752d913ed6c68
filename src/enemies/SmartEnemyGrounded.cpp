#include "enemies/SmartEnemyGrounded.h"

#include <algorithm>
#include <cmath>

#include "common/SmoothDamp.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyBomberAttack.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyRangeAttack.h"
#include "enemies/EnemyThrowAttack.h"
#include "flow/GameManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "common/Controller2D.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kSmoothGrounded = 0.1f;  // s to reach the walking speed on the ground
constexpr float kSmoothAirborne = 0.2f;  // s in the air
constexpr float kFallOutGravity = 35;    // units/s² of a body falling out of the level

}  // namespace

void SmartEnemyGrounded::operations(OpTable<SmartEnemyGrounded>& t) {
  t("FinishSpawning", &Enemy::FinishSpawning);
  t("Hit", &SmartEnemyGrounded::Hit);
  t("Die", &SmartEnemyGrounded::Die);
  t("EatingPlayer", &Enemy::EatingPlayer);
  t("DismissDetectPlayer", &SmartEnemyGrounded::DismissDetectPlayer);
  t("DetectPlayer", &SmartEnemyGrounded::DetectPlayer);
  t("Parachute", &SmartEnemyGrounded::Parachute);
  t("CallMinion", &SmartEnemyGrounded::CallMinion);
  t("AllowCheckAttack", &SmartEnemyGrounded::AllowCheckAttack);
  t("AnimMeleeAttackStart", &SmartEnemyGrounded::AnimMeleeAttackStart);
  t("AnimMeleeAttackEnd", &SmartEnemyGrounded::AnimMeleeAttackEnd);
  t("AnimThrow", &SmartEnemyGrounded::AnimThrow);
  t("AnimShoot", &SmartEnemyGrounded::AnimShoot);
  t("AnimCallMinion", &SmartEnemyGrounded::AnimCallMinion);
}

// -------------------------------------------------------------------------------------- start-up

void SmartEnemyGrounded::Start() {
  Enemy::Start();
  _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
  steer_ = _direction;
  _startPosition = transform().position();
  _startScale = transform().localScale();
  isPlaying_ = true;
  isSocking_ = false;
  KeepSpareSequence(StunCo(0));
  if (Controller2D* c = controller.get()) c->collisions.faceDir = 1;
  FindCompanions();
  if (EnemyMeleeAttack* m = Companion<EnemyMeleeAttack>())
    if (GameObject* obj = m->MeleeObj.get()) obj->setActive(attackType == ATTACKTYPE::MELEE);
  if (AnimatorComponent* a = anim.get()) {
    ids_.speed = a->parameterId("speed");
    ids_.isRunning = a->parameterId("isRunning");
    ids_.parachute = a->parameterId("parachute");
  }
}

// ------------------------------------------------------------------------------------- helpers

::Player* SmartEnemyGrounded::playingHero() const {
  GameManager* gm = GameManager::Instance.get();
  ::Player* p = gm ? gm->Player.get() : nullptr;
  // Null covers three cases alike: no manager, no player, and a player that is not playing.
  // Callers treat them all as nobody to act against.
  return p && p->isPlaying() ? p : nullptr;
}

bool SmartEnemyGrounded::walksIntoWall() const {
  const Controller2D* c = controller.get();
  if (!c) return false;
  // Counts a wall on the side being walked toward; one at the enemy's back must not stop it, or it
  // could not walk away after turning.
  return (_direction.x > 0 && c->collisions.right) || (_direction.x < 0 && c->collisions.left);
}

bool SmartEnemyGrounded::atLedge() const {
  Controller2D* c = controller.get();
  // An enemy allowed to fall ignores ledges, and one in the air has no ground to run out of, so
  // neither counts as being at a ledge.
  if (!c || canBeFallDown || !c->collisions.below) return false;
  return !c->isGrounedAhead(isFacingRight());
}

void SmartEnemyGrounded::Turn() {
  Enemy::Turn();
  // The walking direction turns with the facing, or the walker would face one way and walk the other.
  _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
}

// -------------------------------------------------------------------------------- per-frame step

void SmartEnemyGrounded::Update() {
  Enemy::Update();
  // Set ahead of the early return below, so a stunned or halted enemy still updates its animation.
  // The speed shown is the one left by the last move.
  if (AnimatorComponent* a = anim.get()) {
    const float speed = std::fabs(velocity.x);
    a->setFloat(ids_.speed, speed);
    a->setBool(ids_.isRunning, speed > walkSpeed);
    a->setBool(ids_.parachute, isParachute);
  }

  // Attack checks switched off by a minion call or a rush come back once that is over, even when
  // its animation was cut short and never gave them back.
  if (suspendedByCall_ && enemyState != ENEMYSTATE::ATTACK) {
    suspendedByCall_ = false;
    allowCheckAttack = true;
  }
  if (suspendedByRush_ && !isDetecting() && enemyState != ENEMYSTATE::RUSHINTOPLAYER) {
    suspendedByRush_ = false;
    allowCheckAttack = true;
  }

  ::Player* hero = playingHero();
  // Without a playing hero the enemy stops as it does in a stun. Vertical speed is left for the
  // late step to settle.
  if (!isPlaying_ || isSocking_ || !hero || enemyEffect == ENEMYEFFECT::SHOKING) {
    velocity.x = 0;
    return;
  }

  const Vec2 player = hero->transform().position();
  const Vec2 here = transform().position();
  // Forgetting comes before looking, so a player dismissed here is looked for again in the same
  // frame.
  if (isPlayerDetected_ && Vec2::distance(here, player) > dismissPlayerDistance) DismissDetectPlayer();
  if (!isPlayerDetected_)
    if (CheckTargetHelper* look = checkTarget.get(); look && look->CheckTarget(isFacingRight() ? 1 : -1))
      DetectPlayer(delayAttackWhenDetectPlayer);

  if ((isPlayerDetected_ && enemyState == ENEMYSTATE::WALK) || allowLookAtPlayer_ || isParachute) {
    // Turning comes first because the wall and ledge checks use the new direction. isWaiting is
    // recomputed each frame here, so the enemy moves on as soon as its way is clear, without the
    // patrol's pause.
    if ((isFacingRight() && player.x < here.x) || (!isFacingRight() && player.x > here.x)) Turn();
    isWaiting = walksIntoWall() || atLedge();
    return;
  }

  // Patrol.
  if (isWaiting) {
    waitingTime += Time::deltaTime();
    // Time also accumulates while a player is detected, but the turn itself waits until the player
    // is forgotten.
    if (waitingTime >= waitingTurn && !isPlayerDetected_) {
      waitingTime = 0;
      isWaiting = false;
      Turn();
    }
  } else if (walksIntoWall() || atLedge() ||
             (!isPlayerDetected_ && ((!isFacingRight() && here.x <= _patrolLimitLeft) ||
                                     (isFacingRight() && here.x > _patrolLimitRight)))) {
    // A patrol limit counts just when the enemy faces it. With a left limit of -3, an enemy at -4
    // facing right walks on back into its range, while one facing left waits and turns.
    isWaiting = true;
  }
}

// ----------------------------------------------------------------------------- late step: moving

void SmartEnemyGrounded::LateUpdate() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->State != GameState::Playing) return;
  Controller2D* c = controller.get();
  const float dt = Time::deltaTime();

  if (!isPlaying_ || isSocking_ || enemyEffect == ENEMYEFFECT::SHOKING) {
    if (isDead_ && dieBehavior == DIEBEHAVIOR::FALLOUT) {
      velocity.y += -kFallOutGravity * dt;
      if (c) c->Move(velocity * dt);  // its collisions were switched off at death
      ParkIfFallenOut();
    } else {
      velocity = {};
    }
    if (IEnemyAttack* range = Companion(ATTACKTYPE::RANGE)) range->Rest();
    return;
  }
  ::Player* hero = playingHero();
  if (!hero) return;

  const bool grounded = c && c->collisions.below;
  const float target = isWaiting ? 0.0f : _direction.x * moveSpeed;
  if (isWaiting) {
    velocity.x = 0;
    velocityXSmoothing = 0;
  } else {
    velocity.x =
        SmoothDamp(velocity.x, target, velocityXSmoothing, grounded ? kSmoothGrounded : kSmoothAirborne, dt);
  }
  velocity.y -= gravity * dt;
  if (isParachute) velocity = velocity * parachuteSpeedPercent;

  const bool flying = enemyType == ENEMYTYPE::INWATER || enemyType == ENEMYTYPE::FLY;
  if (enemyState == ENEMYSTATE::WALK && enemyEffect != ENEMYEFFECT::FREEZE) {
    if (c && _direction.x < 0 && c->collisions.left) velocity.x = 0;
    if (c && _direction.x > 0 && c->collisions.right && isPlayerDetected_) velocity.x = 0;
  } else if (enemyState == ENEMYSTATE::RUSHINTOPLAYER && !flying && enemyEffect != ENEMYEFFECT::FREEZE) {
    // A ground rusher runs along the ground toward the player's side.
    velocity.x = rushIntoPlayerSpeed * sign(rushIntoPlayerDirection.x);
  } else {
    velocity.x = 0;
  }

  if (flying && isPlayerDetected_) {
    if (enemyState == ENEMYSTATE::RUSHINTOPLAYER) {
      velocity = Vec3(rushIntoPlayerDirection * rushIntoPlayerSpeed);
    } else if (enemyState == ENEMYSTATE::WALK) {
      const Vec2 player = hero->transform().position();
      const Vec2 here = transform().position();
      const Vec2 chase =
          player + Vec2{std::fabs(chasingOffset.x) * (isFacingRight() ? -1.0f : 1.0f), chasingOffset.y};
      const Vec2 to = chase - here;
      const float length = to.length();
      if (length > 1e-5f) steer_ = to / length;  // on the point itself: keep the last heading
      velocity = Vec3(steer_ * moveSpeed);
      allowCheckAttack = std::fabs(here.x - chase.x) < kChaseArrive;
      if (enemyType == ENEMYTYPE::INWATER && here.y > waterLimitUp && velocity.y > 0) velocity.y = 0;
    } else {
      velocity = {};
    }
  }

  if (isStopping_) velocity = {};
  if (onlyMoveWhenGrounded && !grounded) velocity.x = 0;

  if (c) c->Move(velocity * dt);
  if (ParkIfFallenOut()) return;

  if (isPlayerDetected_ && velocity.x == 0 && enemyState == ENEMYSTATE::IDLE) {
    countingStanding += dt;
    if (countingStanding >= dismissPlayerWhenStandSecond) DismissDetectPlayer();
  } else {
    countingStanding = 0;
  }

  if (c && (c->collisions.above || c->collisions.below)) velocity.y = 0;
  if (c && c->collisions.below && isParachute) Parachute(false);

  if (isPlayerDetected_ && allowCheckAttack) {
    CheckAttack();
  } else {
    if (EnemyThrowAttack* t = Companion<EnemyThrowAttack>();
        attackType == ATTACKTYPE::THROW && t && t->throwAction == EnemyThrowAttack::ThrowAction::ThrowAuto)
      ThrowBranch();
    if (IEnemyAttack* range = Companion(ATTACKTYPE::RANGE)) range->Rest();
  }
}

// ------------------------------------------------------------------------------------- attacking

void SmartEnemyGrounded::CheckAttack() {
  switch (attackType) {
    case ATTACKTYPE::RANGE:
      if (EnemyRangeAttack* r = Companion<EnemyRangeAttack>(); r && r->AllowAction()) {
        SetEnemyState(ENEMYSTATE::ATTACK);
        AnimSetTrigger("shoot");
        DetectPlayer(0);
      }
      break;
    case ATTACKTYPE::MELEE:
      if (EnemyMeleeAttack* m = Companion<EnemyMeleeAttack>(); m && m->AllowAction()) {
        if (m->CheckPlayer(isFacingRight())) {
          SetEnemyState(ENEMYSTATE::ATTACK);
          m->Action();
          AnimSetTrigger("melee");
        } else if (!m->isAttacking() && enemyState == ENEMYSTATE::ATTACK) {
          SetEnemyState(ENEMYSTATE::WALK);
        }
      }
      break;
    case ATTACKTYPE::THROW: ThrowBranch(); break;
    case ATTACKTYPE::CALLMINION:
      if (EnemyCallMinion* m = Companion<EnemyCallMinion>(); m && m->CanCallMinion()) CallMinion();
      break;
    case ATTACKTYPE::BOMBER:
      if (EnemyBomberAttack* b = Companion<EnemyBomberAttack>()) b->Attack();
      break;
    case ATTACKTYPE::NONE: break;
  }
}

void SmartEnemyGrounded::ThrowBranch() {
  EnemyThrowAttack* t = Companion<EnemyThrowAttack>();
  if (!t || !t->AllowAction()) return;
  SetEnemyState(ENEMYSTATE::ATTACK);
  if (t->CheckPlayer()) {
    t->Action();
    AnimSetTrigger("throw");
  } else if (!t->isAttacking() && enemyState == ENEMYSTATE::ATTACK) {
    SetEnemyState(ENEMYSTATE::WALK);
  }
}

// Suspends the attack checks so that the call is not repeated while its animation plays. They come
// back by the timer set in AnimCallMinion, by a hit, or through Update once the enemy leaves
// ATTACK.
void SmartEnemyGrounded::CallMinion() {
  AnimSetTrigger("callMinion");
  SetEnemyState(ENEMYSTATE::ATTACK);
  allowCheckAttack = false;
  suspendedByCall_ = true;
}

void SmartEnemyGrounded::AnimMeleeAttackStart() {
  if (EnemyMeleeAttack* m = Companion<EnemyMeleeAttack>()) m->Check4Hit();
}
void SmartEnemyGrounded::AnimMeleeAttackEnd() {
  if (EnemyMeleeAttack* m = Companion<EnemyMeleeAttack>()) m->EndCheck4Hit();
}
void SmartEnemyGrounded::AnimThrow() {
  if (EnemyThrowAttack* t = Companion<EnemyThrowAttack>()) t->Throw(isFacingRight());
}
void SmartEnemyGrounded::AnimShoot() {
  if (EnemyRangeAttack* r = Companion<EnemyRangeAttack>()) r->Shoot(isFacingRight());
}
void SmartEnemyGrounded::AnimCallMinion() {
  if (EnemyCallMinion* m = Companion<EnemyCallMinion>()) m->CallMinion(isFacingRight());
  invoke("AllowCheckAttack", kCallMinionRecovery);
}

// ------------------------------------------------------------------------- detection, hits, death

void SmartEnemyGrounded::DetectPlayer(float delayChase) {
  // An enemy pausing at a wall or patrol limit reacts at once instead of finishing its wait.
  isWaiting = false;
  Enemy::DetectPlayer(delayChase);
  switch (detectPlayerAct) {
    case DETECTPLAYER::WalkAndCheckAttack: moveSpeed = walkSpeed; break;
    case DETECTPLAYER::RunAndCheckAttack: moveSpeed = runSpeed; break;
    case DETECTPLAYER::RushIntoPlayer:
      allowCheckAttack = false;
      // Marks the rush as the reason for the suspension, so Update knows to give the checks back
      // when detection and rush are both over.
      suspendedByRush_ = true;
      break;
    case DETECTPLAYER::Alarm: Log::warning("No set Alarm"); break;
  }
}

void SmartEnemyGrounded::DismissDetectPlayer() {
  Enemy::DismissDetectPlayer();
  switch (dismissDetectPlayerAct) {
    case DISMISSDETECTPLAYER::WalkAndPatrol: moveSpeed = walkSpeed; break;
    case DISMISSDETECTPLAYER::RunAndPatrol: moveSpeed = runSpeed; break;
    // With a target speed of 0 the walker slows down through smoothDamp instead of stopping dead.
    case DISMISSDETECTPLAYER::Stand: moveSpeed = 0; break;
  }
}

void SmartEnemyGrounded::Parachute(bool openParachute) {
  isParachute = openParachute;
  if (GameObject* p = parachuteObj.get()) p->setActive(openParachute);
}

void SmartEnemyGrounded::Hit() {
  if (!isPlaying_) return;
  Enemy::Hit();
  // The base call may have killed the enemy; the hit animation and the stun are for survivors.
  if (isDead_) return;
  AnimSetTrigger("hit");
  if (enemyState == ENEMYSTATE::EATING) {
    SetEnemyState(ENEMYSTATE::WALK);
    AnimSetBool("eating", false);
  }
  // The hit cuts a minion call's animation short, and with it the event that ends the call.
  if (suspendedByCall_) {
    suspendedByCall_ = false;
    allowCheckAttack = true;
  }
  StartStun(sockingTime);
}

// The force is ignored: a knock-back acts as a stun of timeShocking seconds, with its push taken
// from pushForce.
void SmartEnemyGrounded::KnockBack(Vec2 /*force*/) { StartStun(timeShocking); }

void SmartEnemyGrounded::StartStun(float seconds) {
  isSocking_ = true;
  GameManager* gm = GameManager::Instance.get();
  ::Player* p = gm ? gm->Player.get() : nullptr;
  // The push follows the way the hero faces, read from the sign of its x scale, and defaults to
  // the right without a hero.
  const float facing = p ? p->transform().localScale().x : 1;
  velocity = {facing * pushForce.x, pushForce.y, 0};
  // A dead enemy gets no timer to end the stun, so isSocking_ stays set and the body does not
  // start walking again.
  if (isDead_) {
    Die();
    return;
  }
  startCoroutine(StunCo(seconds));
}

Coroutine SmartEnemyGrounded::StunCo(float seconds) {
  co_await WaitForSeconds{seconds};
  velocity = {};
  // Only the stun ends here: whether the enemy plays is not the stun's to decide (a game over or a
  // burning death may have stopped it meanwhile).
  isSocking_ = false;
}

void SmartEnemyGrounded::Die() {
  // Death can be reached from more than one place, StartStun among them; the flag keeps the base
  // death and the removal from running twice.
  if (diedOnce_) return;
  diedOnce_ = true;
  Enemy::Die();
  // Drops the pending return of the attack checks after a minion call.
  cancelInvoke();
  // Read in place rather than gathered into a list: a death allocates nothing.
  for (const auto& comp : gameObject()->components())
    if (auto* b = dynamic_cast<BoxCollider2D*>(comp.get()); b && !comp->wiring().destroyQueued) b->setEnabled(false);
  if (enemyEffect == ENEMYEFFECT::FREEZE) {
    gameObject()->setActive(false);  // its frozen-death effect stands in for it
    return;
  }
  AnimSetTrigger("die");
  // A burning enemy keeps its coroutines running and is not scheduled for removal here.
  if (enemyEffect != ENEMYEFFECT::BURNING) {
    stopAllCoroutines();
    Engine::instance().destroy(gameObject(), kCorpseTime);
  }
}
