#include "enemies/Enemy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/Controller2D.h"
#include "common/Facing.h"
#include "common/SpawnSystemHelper.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/HealthBarEnemyNew.h"
#include "enemies/ShakingHelper.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "player/Player.h"

using namespace host;

namespace {
// Copies of an enemy's hit sparks and puddles kept in the pool, made once at its start.
constexpr int kPooledEffectCopies = 4;
// Seconds a rushing enemy lives after the rush starts, touched or not.
constexpr float kRushLifetime = 2;
// A burning death is cleared by the burn-out; a thaw comes this much before the freeze time.
constexpr float kEffectEndLead = 1;
// Tints of the status effects (multiplied with the picture's own colour).
constexpr Color kFrozenTint{0.55f, 0.8f, 1.0f, 1};
constexpr Color kBurningTint{1.0f, 0.55f, 0.35f, 1};
constexpr long kShockFlickerFrames = 3;  // frames per white / normal half of the flicker
// How far below the camera's lower limit an enemy is taken for gone out of the level.
constexpr float kFallOutMargin = 20;
}  // namespace

void Enemy::operations(OpTable<Enemy>& t) {
  // Start schedules FinishSpawning by this string, so the name here and the one given to invoke
  // must stay the same.
  t("FinishSpawning", &Enemy::FinishSpawning);
  t("Hit", &Enemy::Hit);
  t("Die", &Enemy::Die);
  t("EatingPlayer", &Enemy::EatingPlayer);
  t("DismissDetectPlayer", &Enemy::DismissDetectPlayer);
  t("DetectPlayer", &Enemy::DetectPlayer);
  t("Parachute", &Enemy::Parachute);
}

// ------------------------------------------------------------------------------ small operations

void Enemy::SetEnemyState(ENEMYSTATE state) {
  // The guard looks at the state being left, not the one being entered. A missing game manager
  // counts as not playing, so the enemy then goes on eating.
  if (enemyState == ENEMYSTATE::EATING) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->State != GameState::Playing) return;
  }
  enemyState = state;
}

void Enemy::AnimSetTrigger(std::string_view name) {
  if (AnimatorComponent* a = anim.get()) a->setTrigger(name);
}
void Enemy::AnimSetBool(std::string_view name, bool value) {
  if (AnimatorComponent* a = anim.get()) a->setBool(name, value);
}
void Enemy::AnimSetFloat(std::string_view name, float value) {
  if (AnimatorComponent* a = anim.get()) a->setFloat(name, value);
}

bool Enemy::isFacingRight() const { return FacesRight(transform()); }

ShakingHelper* Enemy::shaking() const { return shakingHelper.get(); }

void Enemy::FindCompanions() {
  std::vector<IEnemyAttack*> found;
  gameObject()->getComponents(found);
  for (auto& c : companions_) c.reset();
  for (IEnemyAttack* a : found) {
    const int kind = static_cast<int>(a->Kind());
    if (kind >= 0 && kind < kAttackKinds && !companions_[kind]) companions_[kind] = InterfaceRef<IEnemyAttack>(a);
  }
}

IEnemyAttack* Enemy::Companion(ATTACKTYPE kind) const {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kAttackKinds ? companions_[k].get() : nullptr;
}

void Enemy::Turn() { TurnAround(transform()); }

// On false, out is left as it was, so callers must test the result or supply their own fallback.
bool Enemy::playerPosition(Vec2& out) const {
  GameManager* gm = GameManager::Instance.get();
  ::Player* p = gm ? gm->Player.get() : nullptr;
  if (!p) return false;
  out = p->transform().position();
  return true;
}

int Enemy::damageAmount(float damage) {
  if (!(damage > 0)) return 0;  // negative, zero and NaN take nothing
  // INT_MAX as a float rounds up to 2^31, the first value an int cannot hold, so this test catches
  // everything the cast below could not represent. Smaller values lose their fraction: 2.9 takes 2
  // points and 0.9 takes none.
  if (damage >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(damage);  // toward zero
}

void Enemy::LoseHealth(int amount) {
  const int64_t left = static_cast<int64_t>(currentHealth) - std::max(amount, 0);
  currentHealth = static_cast<int>(std::max<int64_t>(left, INT_MIN));
}

void Enemy::SubtractHealth(int amount) {
  LoseHealth(amount);
  UpdateBar();
}

bool Enemy::ParkIfFallenOut() {
  if (!(transform().position().y < fallOutY_)) return false;
  gameObject()->setActive(false);
  return true;
}

void Enemy::UpdateBar() {
  // The cast comes before the division to keep the fraction: 30 of 100 gives 0.3. Start has
  // replaced a health of zero or less by 1, so the divisor is positive. The ratio can be negative
  // after a killing blow.
  if (HealthBarEnemyNew* bar = healthBar.get()) bar->UpdateValue(static_cast<float>(currentHealth) / health);
}

void Enemy::SpawnFromPool(GameObject* templ, Vec2 at) {
  if (!templ) return;
  if (GameObject* fx = SpawnSystemHelper::GetNextObject(templ, true)) fx->transform().setPosition(at);
}

// -------------------------------------------------------------------------------------- start-up

void Enemy::OnEnable() { isPlaying_ = true; }

void Enemy::Start() {
  const Vec3 at = transform().position();
  ReadSettings(at);
  MakeHealthBar(at);
  FindParts();
  // The enemy's own effects are pooled once here, so a hit costs no copy during play.
  for (GameObject* fx : {hitFX.get(), bloodPuddleFX.get(), dieFrozenFX.get()})
    SpawnSystemHelper::EnsurePreloaded(fx, kPooledEffectCopies);
  for (const auto& fx : explosionFX) SpawnSystemHelper::EnsurePreloaded(fx.get(), kPooledEffectCopies);
  if (enemyType == ENEMYTYPE::INWATER) FindWaterTop(at);

  if (GameObject* icon = warningIconDetectPlayer.get()) icon->setActive(false);

  KeepSpareSequence(DetectCo(0));
  KeepSpareSequence(ThawCo());
  KeepSpareSequence(BurnOutCo());
  KeepSpareSequence(UnShockCo());

  EnterPlay();
  TakeStartAction();
}

void Enemy::ReadSettings(Vec3 at) {
  controller = getComponent<Controller2D>();
  if (health <= 0) {
    Log::warning("Enemy '" + gameObject()->path() + "': health " + std::to_string(health) +
                 " is not positive; using 1");
    health = 1;
  }
  currentHealth = health;
  moveSpeed = walkSpeed;
  // The level's floor is the camera's lower limit: a body well below it never comes back.
  if (auto* map = host::Engine::instance().findObjectOfType<host::LevelMapSettings>(); map && map->hasCameraLimits)
    fallOutY_ = map->cameraMin.y - kFallOutMargin;
  _patrolLimitLeft = at.x - patrolLimitLeft;
  _patrolLimitRight = at.x + patrolLimitRight;

  if (enemyType == ENEMYTYPE::FLY) {
    if (controller) controller->HandlePhysic = false;
    gravity = 0;
  }
}

void Enemy::MakeHealthBar(Vec3 at) {
  if (GameObject* templ = Resources::loadTemplate("HealthBar")) {
    GameObject* bar = Engine::instance().instantiate(*templ, at + Vec3(healthBarOffset), Quat{});
    if (auto* h = bar->getComponent<HealthBarEnemyNew>()) {
      healthBar = h;
      h->Init(gameObject(), healthBarOffset);
    }
  }
}

void Enemy::FindParts() {
  if (!anim) anim = getComponent<AnimatorComponent>();
  sprite_ = getComponent<SpriteRenderer>();
  if (SpriteRenderer* r = sprite_.get()) spriteColor_ = r->color;
  shakingHelper = getComponent<ShakingHelper>();
  if (ShakingHelper* s = shakingHelper.get()) s->setEnabled(false);
  if (!checkTarget) checkTarget = getComponent<CheckTargetHelper>();
}

void Enemy::FindWaterTop(Vec3 at) {
  RaycastHit2D hit = Physics2D::CircleCast(at, 0.1f, {1, 0}, 0, waterLayer);
  if (!hit) {
    Log::error("YOU NEED PLACE THIS: " + gameObject()->name() + " TO A WATER ZONE");
  } else if (auto* box = hit.gameObject()->getComponent<BoxCollider2D>()) {
    waterLimitUp = box->bounds().max().y - 1;
  } else {
    waterLimitUp = hit.collider->bounds().max().y - 1;
  }
}

void Enemy::EnterPlay() {
  switch (startBehavior) {
    case STARTBEHAVIOR::NONE: SetEnemyState(ENEMYSTATE::WALK); break;
    case STARTBEHAVIOR::EATING: EatingPlayer(); break;
    case STARTBEHAVIOR::BURROWUP:
      SoundManager::PlaySfx(soundSpawn);
      SetEnemyState(ENEMYSTATE::SPAWNING);
      AnimSetTrigger("spawn");
      invoke("FinishSpawning", spawnDelay);
      break;
    case STARTBEHAVIOR::PARACHUTE:
      SetEnemyState(ENEMYSTATE::WALK);
      Parachute(true);
      break;
    case STARTBEHAVIOR::JUMPUP:
      SetEnemyState(ENEMYSTATE::WALK);
      velocity.y = jumpShowUpForce;
      break;
  }
}

void Enemy::TakeStartAction() {
  switch (startAction) {
    case STARTACTION::CHASING: DetectPlayer(0); break;
    case STARTACTION::AIMPLAYER:
      allowLookAtPlayer_ = true;
      moveSpeed = 0;
      break;
    case STARTACTION::PATROL:
    case STARTACTION::STAND: break;
  }
}

void Enemy::FinishSpawning() {
  // The timer may fire after the enemy has died or left SPAWNING for another reason, and it must
  // not send it walking then.
  if (enemyState == ENEMYSTATE::SPAWNING && isPlaying_) SetEnemyState(ENEMYSTATE::WALK);
}

// -------------------------------------------------------------------------------- per-frame step

void Enemy::Update() {
  spares_.drop();  // kept from the start to fill the pool (see SpareSequences)
  if (enemyEffect == ENEMYEFFECT::BURNING) SubtractPerFrame(damageBurningPerFrame);
  if (enemyEffect == ENEMYEFFECT::SHOKING) SubtractPerFrame(damageShockingPerFrame);
  // This follows the damage step because Die may have ended a shock just above. A shock is redrawn
  // on every frame, even unchanged, since its flicker depends on the frame count.
  if (enemyEffect != shownEffect_ || enemyEffect == ENEMYEFFECT::SHOKING) ShowEffect();

  // A mirrored enemy must not mirror its bar.
  if (HealthBarEnemyNew* bar = healthBar.get()) {
    Vec3 s = bar->transform().localScale();
    // Only the sign comes from the enemy, and the bar keeps its own width: a bar scaled 0.8 under
    // an enemy scaled -1 becomes -0.8, so the two mirrorings cancel out.
    const float want = sign(transform().localScale().x) * std::fabs(s.x);
    if (s.x != want) {
      s.x = want;
      bar->transform().setLocalScale(s);
    }
  }
}

void Enemy::ShowEffect() {
  shownEffect_ = enemyEffect;
  SpriteRenderer* r = sprite_.get();
  if (!r) return;
  auto tinted = [this](Color t) {
    return Color{spriteColor_.r * t.r, spriteColor_.g * t.g, spriteColor_.b * t.b, spriteColor_.a * t.a};
  };
  // Cleared first so that the white of a shock does not outlast it when another effect or none
  // takes over.
  r->flashWhite = false;
  switch (enemyEffect) {
    case ENEMYEFFECT::FREEZE: r->color = tinted(kFrozenTint); break;
    case ENEMYEFFECT::BURNING: r->color = tinted(kBurningTint); break;
    case ENEMYEFFECT::SHOKING:
      r->color = spriteColor_;
      // Frames 0 to 2 are white, 3 to 5 normal, and the cycle repeats every 6 frames.
      r->flashWhite = (Time::frameCount() / kShockFlickerFrames) % 2 == 0;
      break;
    default: r->color = spriteColor_; break;
  }
}

void Enemy::SubtractPerFrame(float amount) {
  if (enemyState == ENEMYSTATE::DEATH) return;
  // Truncation is applied to each frame by itself and the remainder is not carried over: 1.7 takes
  // 1 point a frame, and 0.8 takes nothing however long the effect lasts.
  const int d = damageAmount(amount);
  if (d == 0) return;  // below one point a frame the effect only stuns and shows
  SubtractHealth(d);
  if (currentHealth <= 0) Die();
}

// ------------------------------------------------------------------------------------- detection

void Enemy::DetectPlayer(float delayChase) {
  // The flag makes repeated sightings harmless: the sound and the warning play once until a
  // dismissal or a respawn clears it.
  if (isPlayerDetected_) return;
  isPlayerDetected_ = true;
  SoundManager::PlaySfx(soundDetectPlayer);
  // A dismissal clears the flag but does not stop the sequence. Without this stop, a new detection
  // during the old warning would leave two of them changing the state and the icon.
  if (detectCo_) stopCoroutine(detectCo_);
  detectCo_ = startCoroutine(DetectCo(delayChase));
}

// Holds the enemy idle under its warning icon for the delay, then lets it walk or, for
// RushIntoPlayer, fixes a point and a direction for the rush. Both are taken once, so the rush
// does not follow a player who moves away.
Coroutine Enemy::DetectCo(float delayChase) {
  detecting_ = true;
  SetEnemyState(ENEMYSTATE::IDLE);
  if (GameObject* icon = warningIconDetectPlayer.get()) icon->setActive(true);
  co_await WaitForSeconds{delayChase};
  detecting_ = false;
  if (GameObject* icon = warningIconDetectPlayer.get()) icon->setActive(false);
  // Death (or a game over) during the warning ends it: a corpse does not start walking.
  if (isDead_ || enemyState == ENEMYSTATE::DEATH) co_return;
  // An attack begun during the warning keeps its state, and no rush starts over it.
  if (enemyState == ENEMYSTATE::ATTACK) co_return;
  SetEnemyState(ENEMYSTATE::WALK);
  if (detectPlayerAct != DETECTPLAYER::RushIntoPlayer) co_return;

  AnimSetTrigger("rushIntoPlayer");
  Vec2 player;
  // With no player to aim at, the point lies 0.5 above the enemy itself, which gives the direction
  // (0, 1), straight up.
  if (!playerPosition(player)) player = transform().position();
  rushIntoPlayerPoint = player + Vec2{0, 0.5f};
  const Vec2 to = rushIntoPlayerPoint - Vec2(transform().position());
  const float length = to.length();
  // Right on the point there is no direction to rush in: keep the facing.
  rushIntoPlayerDirection = length > 1e-5f ? to / length : Vec2{isFacingRight() ? 1.0f : -1.0f, 0};
  SetEnemyState(ENEMYSTATE::RUSHINTOPLAYER);
  SoundManager::PlaySfx(soundRushToPlayerAttack);
  const float x = transform().position().x;
  if ((isFacingRight() && player.x < x) || (!isFacingRight() && player.x > x)) Turn();
  Engine::instance().destroy(gameObject(), kRushLifetime);
}

void Enemy::DismissDetectPlayer() { isPlayerDetected_ = false; }

// ----------------------------------------------------------------------------------- hits, death

void Enemy::Hit() {
  SoundManager::PlaySfx(soundHit);
  if (hitBehavior == HITBEHAVIOR::CANKNOCKBACK)
    KnockBack(knockBackForce);
  else if (hitBehavior == HITBEHAVIOR::ChasePlayer)
    DetectPlayer(0);
}

void Enemy::TakeDamage(int damage, Vec2 force, GameObject* instigator, Vec3 /*hitPoint*/) {
  // The plain interface drops the attacker's hit point and uses the enemy's own position, because
  // callers without a point pass (0, 0, 0) and the sparks would appear at the world's origin.
  TakeDamage(static_cast<float>(damage), force, instigator, transform().position(), BulletFeature::Normal);
}

void Enemy::TakeDamage(float damage, Vec2 force, GameObject* /*instigator*/, Vec2 hitPosition,
                       BulletFeature bulletType) {
  if (isDead_ || enemyState == ENEMYSTATE::DEATH || isStopping_) return;
  hitPos = hitPosition;
  knockBackForce = force;
  LoseHealth(damageAmount(damage));  // the bar follows once the hit's effects are out

  if (GameObject* fx = hitFX.get())
    SpawnFromPool(fx, hitPos + Vec2{Random::range(-randomHitPoint.x, randomHitPoint.x),
                                    Random::range(-randomHitPoint.y, randomHitPoint.y)});
  if (GameObject* fx = bloodPuddleFX.get())
    SpawnFromPool(fx, Vec2(transform().position()) +
                          Vec2{Random::range(-randomBloodPuddlePoint.x, randomBloodPuddlePoint.x),
                               Random::range(-randomBloodPuddlePoint.y, randomBloodPuddlePoint.y)});

  const bool explosive = bulletType == BulletFeature::Explosion;
  if (bulletType == BulletFeature::Shocking) Shoking(Time::deltaTime() * damage, gameObject());

  UpdateBar();
  if (isDead_) return;  // the shock's first frame cannot kill, but stay safe against re-entry
  if (currentHealth > 0) {
    Hit();
    return;
  }
  if (!explosive && dieBehavior != DIEBEHAVIOR::BLOWUP && attackType != ATTACKTYPE::BOMBER) {
    if (dieBehavior == DIEBEHAVIOR::FALLOUT) {
      velocity = {0, 8, 0};
      if (Controller2D* c = controller.get()) c->HandlePhysic = false;
    }
    Die();
    return;
  }
  BlowUpDeath();
}

void Enemy::BlowUpDeath() {
  // Dead before anything else happens: a second hit in the same frame (a blast reaching it
  // twice, the bomb of its own bomber) must not blow it up again.
  isDead_ = true;
  isPlaying_ = false;
  isPlayerDetected_ = false;
  enemyState = ENEMYSTATE::DEATH;
  if (!explosionFX.empty()) {
    GameObject* fx = explosionFX[static_cast<size_t>(Random::range(0, static_cast<int>(explosionFX.size())))].get();
    if (fx) Engine::instance().instantiate(*fx, transform().position(), Quat{});
  }
  if (attackType == ATTACKTYPE::BOMBER) {
    if (!Companion(ATTACKTYPE::BOMBER)) FindCompanions();
    if (IEnemyAttack* bomber = Companion(ATTACKTYPE::BOMBER)) bomber->OwnerBlownUp();
  }
  Engine::instance().destroy(gameObject());
}

void Enemy::Die() {
  isPlaying_ = false;
  isDead_ = true;
  isPlayerDetected_ = false;
  enemyState = ENEMYSTATE::DEATH;  // final, whatever the eating guard says
  Parachute(false);
  if (GameObject* icon = warningIconDetectPlayer.get()) icon->setActive(false);
  if (GameObject* fx = dieFX.get())
    Engine::instance().instantiate(*fx, transform().position(), fx->transform().rotation());
  // The drop table of the same object, if it has one.
  gameObject()->sendMessage("SpawnItem");
  if (GameManager* gm = GameManager::Instance.get(); gm && scoreRewarded > 0)
    gm->AddPointAt(scoreRewarded, transform().position());

  switch (enemyEffect) {
    case ENEMYEFFECT::FREEZE:
      if (GameObject* fx = dieFrozenFX.get()) SpawnFromPool(fx, hitPos);
      break;
    case ENEMYEFFECT::SHOKING: EndShock(); break;
    case ENEMYEFFECT::EXPLOSION: {
      const Vec2 at = transform().position();
      if (GameObject* fx = bloodPuddleFX.get())
        for (int i = 0; i < Random::range(2, 5); ++i)
          SpawnFromPool(fx, at + Vec2{Random::range(-2 * randomBloodPuddlePoint.x, 2 * randomBloodPuddlePoint.x),
                                      Random::range(-2 * randomBloodPuddlePoint.y, 2 * randomBloodPuddlePoint.y)});
      if (!explosionFX.empty())
        for (int i = 0; i < Random::range(1, 3); ++i) {
          GameObject* templ =
              explosionFX[static_cast<size_t>(Random::range(0, static_cast<int>(explosionFX.size())))].get();
          if (!templ) continue;
          if (GameObject* fx = SpawnSystemHelper::GetNextObject(templ, false)) {
            fx->transform().setPosition(at);
            fx->setActive(true);
          }
        }
      SoundManager::PlaySfx(soundDieBlow);
      break;
    }
    default: SoundManager::PlaySfx(soundDie); break;
  }
}

void Enemy::EatingPlayer() {
  // The animation flag is set even when the eating guard leaves the state unchanged.
  AnimSetBool("eating", true);
  SetEnemyState(ENEMYSTATE::EATING);
}

// ----------------------------------------------------------------------------- game-flow events

void Enemy::IGameOver() {
  isPlaying_ = false;
  if (isDead_ || enemyState == ENEMYSTATE::EATING) return;  // the dead stay dead
  // isPlaying_ is already false here, so a WALK state after the player's death does not mean that
  // play goes on.
  SetEnemyState(playerDieBehavior == PLAYERDIEBEHAVIOR::IDLE ? ENEMYSTATE::IDLE : ENEMYSTATE::WALK);
}

void Enemy::IOnRespawn() {
  if (isDead_) return;  // corpses do not get up with the player
  isPlaying_ = true;
  // An enemy that was eating gets up only if the game manager already reports Playing at this
  // moment.
  SetEnemyState(ENEMYSTATE::WALK);
  DismissDetectPlayer();
}

// -------------------------------------------------------------------------------- status effects

void Enemy::StopEffectSequence() {
  if (effectCo_) stopCoroutine(effectCo_);
  effectCo_ = {};
}

void Enemy::EndShock() {
  // The timer, a death and a competing effect can all end a shock. This test makes a late second
  // call harmless and keeps it from wiping out the effect that followed.
  if (enemyEffect != ENEMYEFFECT::SHOKING) return;
  enemyEffect = ENEMYEFFECT::NONE;
  if (ShakingHelper* s = shakingHelper.get()) {
    s->StopShake();
    s->setEnabled(false);
  }
}

void Enemy::Freeze(GameObject* /*instigator*/) {
  if (isDead_) return;
  if (enemyEffect == ENEMYEFFECT::SHOKING) EndShock();
  if (enemyEffect == ENEMYEFFECT::FREEZE) return;
  if (enemyEffect == ENEMYEFFECT::BURNING) enemyEffect = ENEMYEFFECT::NONE;
  // The immunity test comes after the clearing above, so an enemy that cannot freeze still loses
  // its burn or shock. The old timer then runs on, and its own check of the effect makes it
  // harmless.
  if (!canBeFreeze) return;
  StopEffectSequence();
  enemyEffect = ENEMYEFFECT::FREEZE;
  if (AnimatorComponent* a = anim.get()) a->setEnabled(false);  // the pose freezes
  effectCo_ = startCoroutine(ThawCo());
}

Coroutine Enemy::ThawCo() {
  // With the default timeFreeze of 5 the thaw comes after 4 seconds.
  co_await WaitForSeconds{timeFreeze - kEffectEndLead};
  // The handle is dropped first, so a later effect does not try to stop a sequence that has
  // already finished.
  effectCo_ = {};
  if (enemyEffect != ENEMYEFFECT::FREEZE) co_return;
  enemyEffect = ENEMYEFFECT::NONE;
  // The strikes are animation events: a thawed enemy needs its animator back to attack again.
  if (AnimatorComponent* a = anim.get()) a->setEnabled(true);
}

void Enemy::Burning(float damage, GameObject* /*instigator*/) {
  if (isDead_) return;
  // A second fire hit neither restarts the timer nor changes the damage of the burn under way.
  if (enemyEffect == ENEMYEFFECT::BURNING) return;
  if (enemyEffect == ENEMYEFFECT::SHOKING) EndShock();
  if (enemyEffect == ENEMYEFFECT::FREEZE) {
    enemyEffect = ENEMYEFFECT::NONE;
    // Freezing switched the animator off and ThawCo will now find another effect or none, so it
    // must be switched on again here.
    if (AnimatorComponent* a = anim.get()) a->setEnabled(true);
  }
  if (!canBeBurn) return;
  StopEffectSequence();
  enemyEffect = ENEMYEFFECT::BURNING;
  damageBurningPerFrame = damage;
  effectCo_ = startCoroutine(BurnOutCo());
}

Coroutine Enemy::BurnOutCo() {
  // With the default timeBurn of 2 the burn lasts 1 second.
  co_await WaitForSeconds{timeBurn - kEffectEndLead};
  effectCo_ = {};
  // Die leaves this timer running, so an enemy that died while burning is removed here once the
  // fire has had its time.
  if (enemyState == ENEMYSTATE::DEATH) {
    enemyEffect = ENEMYEFFECT::NONE;
    Engine::instance().destroy(gameObject());
  }
  if (enemyEffect == ENEMYEFFECT::BURNING) enemyEffect = ENEMYEFFECT::NONE;
}

void Enemy::Shoking(float damage, GameObject* /*instigator*/) {
  if (isDead_) return;
  if (enemyEffect == ENEMYEFFECT::BURNING) enemyEffect = ENEMYEFFECT::NONE;
  if (enemyEffect == ENEMYEFFECT::FREEZE) {
    enemyEffect = ENEMYEFFECT::NONE;
    if (AnimatorComponent* a = anim.get()) a->setEnabled(true);
  }
  if (enemyEffect == ENEMYEFFECT::SHOKING) return;
  if (!canBeShock) return;
  // The previous effect's timer must stop before the new one is stored, or its handle would be
  // lost and it could no longer be stopped.
  StopEffectSequence();
  enemyEffect = ENEMYEFFECT::SHOKING;
  // Unlike a hit's damage, this is the amount for one frame, and Update takes it off on every
  // frame until the shock ends.
  damageShockingPerFrame = damage;
  if (ShakingHelper* s = shakingHelper.get()) {
    s->setEnabled(true);
    s->DoShake(true);
  }
  effectCo_ = startCoroutine(UnShockCo());
}

Coroutine Enemy::UnShockCo() {
  co_await WaitForSeconds{timeShocking};
  effectCo_ = {};
  // EndShock checks the effect itself, so no test is needed here. It also stops the shaking that
  // Shoking started.
  EndShock();
}
