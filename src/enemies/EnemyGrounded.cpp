#include "enemies/EnemyGrounded.h"

#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "common/Controller2D.h"
#include "common/Facing.h"
#include "common/SmoothDamp.h"
#include "common/SpawnSystemHelper.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/HealthBarEnemyNew.h"
#include "enemies/SmartProjectileAttack.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kWalkerSmoothGrounded = 0.1f;  // s to reach the walking speed on the ground
constexpr float kWalkerSmoothAirborne = 0.2f;  // s in the air
constexpr int kWalkerPooledEffects = 4;  // hurt and blow-up effects kept in the pool per template
constexpr int kWalkerPooledBolts = 4;    // bolts in flight at once from one walker, at most


::Player* walkerHero() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}

// `from` moved straight toward `to` by at most `step`.
Vec2 walkerStepToward(Vec2 from, Vec2 to, float step) {
  const Vec2 d = to - from;
  const float length = d.length();
  if (length <= step || length <= 0) return to;
  return from + d * (step / length);
}

// The component of a class registered under `typeName`, looked up by name so that the rule that
// names it holds whichever folder the class lives in.
bool carriesComponentOfType(GameObject* o, std::string_view typeName) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (c && c->type().name == typeName) return true;
  return false;
}
}  // namespace

void EnemyGrounded::operations(OpTable<EnemyGrounded>& t) {
  t("AnimFire", &EnemyGrounded::AnimFire);
  t("AnimSpawn", &EnemyGrounded::AnimSpawn);
  t("ThrowGrenade", &EnemyGrounded::ThrowGrenade);
  t("Flip", &EnemyGrounded::Flip);
}

bool EnemyGrounded::isFacingRight() const { return FacesRight(transform()); }

void EnemyGrounded::Flip() {
  _direction.x = -_direction.x;
  TurnAround(transform());
}

Vec2 EnemyGrounded::pointOf(const Ref<GameObject>& marker) const {
  const GameObject* m = marker.get();
  return m ? Vec2(m->transform().position()) : Vec2(transform().position());
}

double EnemyGrounded::WatchState() const {
  if (isDead_) return double(WatchState::Dead);
  if (isSocking_) return double(WatchState::Stunned);
  if (inMelee_) return double(WatchState::Melee);
  if (isWaiting) return double(WatchState::WaitingToTurn);
  return double(WatchState::Patrolling);
}

// -------------------------------------------------------------------------------------- start-up

void EnemyGrounded::OnEnable() {
  // An activity range that switched the walker off stopped its stun or its melee sequence midway:
  // coming back, it plays again instead of standing frozen for good.
  if (!started_ || isDead_) return;
  isSocking_ = false;
  inMelee_ = false;
  isPlaying_ = true;
}

void EnemyGrounded::Start() {
  controller_ = getComponent<Controller2D>();
  animator_ = getComponent<AnimatorComponent>();
  if (!checkTargetHelper) checkTargetHelper = getComponent<CheckTargetHelper>();
  if (attackType == WeaponsType::FireProjectileObj) smartProjectileAttack_ = getComponent<SmartProjectileAttack>();
  if (AnimatorComponent* a = animator_.get()) speedId_ = a->parameterId("speed");

  if (!(health > 0)) {
    Log::warning("EnemyGrounded '" + gameObject()->path() + "': health " + std::to_string(health) +
                 " is not positive; using 1");
    health = 1;
  }
  currentHealth = health;
  const Vec3 at = transform().position();
  if (GameObject* templ = Resources::loadTemplate("HealthBar")) {
    GameObject* bar = Engine::instance().instantiate(*templ, at + Vec3(healthBarOffset), Quat{});
    if (auto* h = bar->getComponent<HealthBarEnemyNew>()) {
      healthBar_ = h;
      h->Init(gameObject(), healthBarOffset);
    }
  }

  if (faceLeft) {
    Vec3 e = transform().localEulerAngles();
    e.y = 180;
    transform().setLocalEulerAngles(e);
  }
  // Walks the way it faces, whatever its speed (a zero direction would never move it).
  _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
  attackRateCounter = attackRate;
  limitLeft = at.x - localLimitLeft;
  limitRight = at.x + localLimitRight;
  isPlaying_ = true;
  isSocking_ = false;
  isChasing = false;
  started_ = true;
  if (Controller2D* c = controller_.get()) c->collisions.faceDir = isFacingRight() ? 1 : -1;

  // Effects and shots are pooled now, so hits and attacks cost no copy during play.
  for (GameObject* fx : {HurtEffect.get(), DestroyEffect.get()})
    SpawnSystemHelper::EnsurePreloaded(fx, kWalkerPooledEffects);
  if (attackType == WeaponsType::Fire) Projectile::Preload(rangeprojectile.get(), kWalkerPooledBolts);
  activeSpawnedObj_.reserve(static_cast<size_t>(maxSpawnActive) + 1);
  spares_.keep(StunCo());
  spares_.keep(MeleeCo(0));
}

// -------------------------------------------------------------------------------- per-frame step

void EnemyGrounded::Update() {
  spares_.drop();
  if (!isPlaying_ || isStop) return;
  const float dt = Time::deltaTime();
  if (AnimatorComponent* a = animator_.get()) a->setFloat(speedId_, std::fabs(velocity.x));
  attackRateCounter -= dt;

  ::Player* hero = walkerHero();
  if (isSocking_ || !hero || !hero->isPlaying()) {
    velocity.x = 0;
    return;
  }

  Controller2D* c = controller_.get();
  if (isWaiting) {
    waitingTime += dt;
    if (waitingTime >= waitingTurn) {
      waitingTime = 0;
      isWaiting = false;
      Flip();
    }
  } else if (c) {
    const float x = transform().position().x;
    const bool wall = (_direction.x > 0 && c->collisions.right) || (_direction.x < 0 && c->collisions.left);
    const bool ledge = !canBeFallDown && c->collisions.below && !c->isGrounedAhead(velocity.x > 0);
    const bool limit = doPatrol && ((_direction.x > 0 && x > limitRight) || (_direction.x < 0 && x < limitLeft));
    if (wall || ledge || limit) isWaiting = true;
  }

  if (attackOnStart) {
    Attack(nullptr);
  } else if (attackType != WeaponsType::None && !isSocking_) {
    CheckTargetHelper* look = checkTargetHelper.get();
    GameObject* seen = look ? look->CheckTarget(static_cast<int>(_direction.x)) : nullptr;
    isDetectingPlayer = seen != nullptr;
    if (seen) Attack(seen);
  }
}

// ------------------------------------------------------------------------------------- attacking

void EnemyGrounded::Attack(GameObject* target) {
  if (attackRateCounter > 0) return;
  switch (attackType) {
    case WeaponsType::Melee: StartMelee(); break;
    case WeaponsType::Fire:
      if (AnimatorComponent* a = animator_.get()) a->setTrigger("throw");
      break;
    case WeaponsType::Throw: ThrowGrenade(); break;
    case WeaponsType::FireProjectileObj:
      // That component keeps its own pace: the counter is left as it is.
      if (SmartProjectileAttack* s = smartProjectileAttack_.get()) s->Shoot(target);
      return;
    case WeaponsType::Spawn: {
      if (static_cast<int>(activeSpawnedObj_.size()) >= maxSpawnActive) {
        // Full: drop the pups that are gone or switched off; a later frame may spawn at once.
        std::erase_if(activeSpawnedObj_, [](const Ref<GameObject>& r) {
          const GameObject* o = r.get();
          return !o || !o->activeInHierarchy();
        });
        return;
      }
      if (AnimatorComponent* a = animator_.get()) a->setTrigger("spawn");
      break;
    }
    case WeaponsType::None: return;
  }
  attackRateCounter = attackRate;
}

void EnemyGrounded::StartMelee() {
  if (AnimatorComponent* a = animator_.get()) a->setTrigger("attack");
  startCoroutine(MeleeCo(meleeAttackCheckPlayer));
}

Coroutine EnemyGrounded::MeleeCo(float delay) {
  isPlaying_ = false;  // stands while it strikes
  inMelee_ = true;
  co_await WaitForSeconds{delay};
  if (!isSocking_) {
    GameManager* gm = GameManager::Instance.get();
    const uint32_t mask = gm ? static_cast<uint32_t>(gm->playerLayer) : 0u;
    RaycastHit2D hit = Physics2D::CircleCast(pointOf(meleePoint), meleeAttackZone, {1, 0}, 0, mask);
    GameObject* struck = hit ? hit.gameObject() : nullptr;
    if (auto* d = struck ? struck->getComponent<ICanTakeDamage>() : nullptr) {
      d->TakeDamage(meleeDamage, {}, gameObject(), {});
      co_await WaitForSeconds{attackRate};
    }
  }
  inMelee_ = false;
  isPlaying_ = !isDead_;
}

void EnemyGrounded::AnimFire() {
  // The throw animation serves the grenade too; only the bolt weapon fires from it.
  if (attackType != WeaponsType::Fire) return;
  GameObject* templ = rangeprojectile.get();
  if (!templ) return;
  if (GameObject* shot = SpawnSystemHelper::GetNextObject(templ, false)) {
    shot->transform().setPosition(pointOf(rangePoint));
    shot->transform().setRotation(Quat{});
    if (auto* p = shot->getComponent<Projectile>())
      p->Initialize(gameObject(), _direction, {}, false, false, bulletDamage, bulletSpeed);
    shot->setActive(true);
  }
  SoundManager::PlaySfx(soundRangAttack);
}

void EnemyGrounded::ThrowGrenade() {
  GameObject* templ = _Grenade.get();
  if (!templ) return;
  // The angle follows the way the walker faces: ahead and up either way.
  const float angle = isFacingRight() ? angleThrow : 180 - angleThrow;
  GameObject* g = Engine::instance().instantiate(*templ, Vec3(pointOf(throwPosition)), Quat::euler({0, 0, angle}));
  if (auto* body = g->getComponent<Rigidbody2D>()) body->addRelativeForce({throwForce, 0});
  if (AnimatorComponent* a = animator_.get()) a->setTrigger("throw");
}

void EnemyGrounded::AnimSpawn() {
  GameObject* templ = spawnObj.get();
  if (!templ) return;
  GameObject* pup = Engine::instance().instantiate(*templ, Vec3(pointOf(spawnPoint)), templ->transform().rotation());
  activeSpawnedObj_.push_back(pup);
  SoundManager::PlaySfx(soundSpawnttack);
}

// ----------------------------------------------------------------------------- late step: moving

void EnemyGrounded::LateUpdate() {
  Controller2D* c = controller_.get();
  const float dt = Time::deltaTime();
  if (!isPlaying_) {
    if (isDead_ && dieBehavior == DIEBEHAVIOR::FALLOUT && c) {
      velocity.y += -kFallOutGravity * dt;
      c->Move(velocity * dt);  // its collisions were switched off at death
    }
    return;
  }
  GameManager* gm = GameManager::Instance.get();
  if (isStop || !gm || gm->State != GameState::Playing) return;
  if (isSocking_ || isDetectingPlayer) {
    velocity = {};  // hangs still, without gravity, while stunned or while it sees the player
    return;
  }
  ::Player* hero = walkerHero();
  if (!hero || !hero->isPlaying()) return;

  if (isChasing && isAllowChasingPlayer) {
    const Vec2 here = transform().position();
    const Vec2 player = hero->transform().position();
    if (hero->gameObject()->layer() == LayerMask::NameToLayer("HidingZone")) {
      isChasing = false;
      if (gravity == 0) {
        detectToWaiting = true;
        waitingAfterPlayerGoHidingZone = player + Vec2{0, 5};
        return;
      }
      Vec3 s = transform().localScale();
      s.x = velocity.x > 0 ? -std::fabs(s.x) : std::fabs(s.x);
      transform().setLocalScale(s);
    } else {
      if (Vec2::distance(here, player) <= finishDistance) return;
      const Vec2 aim = player + Vec2{0, offsetPlayerY};
      transform().setPosition(Vec3(walkerStepToward(here, aim, chaseSpeed * dt)));
      Vec3 s = transform().localScale();
      s.x = player.x < here.x ? -std::fabs(s.x) : std::fabs(s.x);
      transform().setLocalScale(s);
      return;
    }
  }
  if (detectToWaiting) {
    const Vec2 here = transform().position();
    transform().setPosition(Vec3(walkerStepToward(here, waitingAfterPlayerGoHidingZone, chaseSpeed * dt)));
    if (hero->gameObject()->layer() != LayerMask::NameToLayer("HidingZone")) {
      detectToWaiting = false;
      isChasing = true;
    }
    return;
  }

  const bool grounded = c && c->collisions.below;
  if (isWaiting) {
    velocity.x = 0;
    velocityXSmoothing = 0;
  } else {
    velocity.x = SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing,
                            grounded ? kWalkerSmoothGrounded : kWalkerSmoothAirborne, dt);
  }
  velocity.y -= gravity * dt;
  if (c) {
    c->Move(velocity * dt);
    if (c->collisions.above || c->collisions.below) velocity.y = 0;
  } else {
    transform().translate(velocity * dt);
  }
}

// ------------------------------------------------------------------------------ damage and death

void EnemyGrounded::PlaceFromPool(GameObject* templ, Vec2 at) {
  if (!templ) return;
  if (GameObject* fx = SpawnSystemHelper::GetNextObject(templ, true)) fx->transform().setPosition(at);
}

void EnemyGrounded::TakeDamage(int damage, Vec2 force, GameObject* instigator, Vec3 /*hitPoint*/) {
  if (isDead_) return;
  pushForce = force;
  // Without an instigator the hurt shows where the walker stands.
  PlaceFromPool(HurtEffect.get(), instigator ? Vec2(instigator->transform().position()) : Vec2(transform().position()));
  currentHealth -= static_cast<float>(damage);
  if (HealthBarEnemyNew* bar = healthBar_.get()) bar->UpdateValue(std::max(currentHealth, 0.0f) / health);
  bool dead = currentHealth <= 0;
  if (carriesComponentOfType(instigator, "Block")) dead = true;
  if (dead) {
    Dead();
  } else {
    HitEvent();
  }
}

void EnemyGrounded::HitEvent() {
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  PlaceFromPool(HurtEffect.get(), transform().position());
  if (AnimatorComponent* a = animator_.get()) a->setTrigger("hurt");
  isSocking_ = true;
  ::Player* hero = walkerHero();
  const float facing = hero ? hero->transform().localScale().x : 1;
  velocity = {facing * pushForce.x, pushForce.y, 0};
  startCoroutine(StunCo());
}

Coroutine EnemyGrounded::StunCo() {
  co_await WaitForSeconds{sockingTime};
  if (isDead_) co_return;
  velocity = {};
  isSocking_ = false;
  isPlaying_ = true;
}

void EnemyGrounded::Dead() {
  // Marked dead and out of reach first: removal waits for the end of the frame, and a second hit
  // in this frame must find nothing left to kill (one drop, one sound).
  isDead_ = true;
  isPlaying_ = false;
  isSocking_ = false;
  inMelee_ = false;
  for (const auto& comp : gameObject()->components())
    if (auto* b = dynamic_cast<BoxCollider2D*>(comp.get()); b && !comp->wiring().destroyQueued) b->setEnabled(false);
  stopAllCoroutines();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  if (GameObject* templ = BonusItem.get())
    Engine::instance().instantiate(*templ, transform().position(), transform().rotation());
  if (AnimatorComponent* a = animator_.get()) a->setTrigger("die");
  velocity.x = 0;
  gameObject()->sendMessage("SpawnItem");  // the drop table, if the walker carries one

  switch (dieBehavior) {
    case DIEBEHAVIOR::FALLOUT:
      if (Controller2D* c = controller_.get()) c->HandlePhysic = false;
      velocity = {0, kFallOutJump, 0};
      Engine::instance().destroy(gameObject(), kCorpseTime);
      break;
    case DIEBEHAVIOR::BLOWUP:
      PlaceFromPool(DestroyEffect.get(), Vec2(transform().position()) + Vec2{0, 0.5f});
      Engine::instance().destroy(gameObject());
      break;
    case DIEBEHAVIOR::NORMAL: Engine::instance().destroy(gameObject(), kCorpseTime); break;
  }
  // A path mover on the walker would carry its corpse along.
  for (const auto& comp : gameObject()->components())
    if (comp && comp->type().name == "SimplePathedMoving" && !comp->wiring().destroyQueued)
      Engine::instance().destroy(comp.get());
}

// ------------------------------------------------------------------------------------ game flow

void EnemyGrounded::IOnStopMovingOn() {
  if (AnimatorComponent* a = animator_.get()) a->setEnabled(false);
  isStop = true;
}

void EnemyGrounded::IOnStopMovingOff() {
  if (AnimatorComponent* a = animator_.get()) a->setEnabled(true);
  isStop = false;
}
