#include "bosses/BOSS_1.h"
#include "bosses/BossFight.h"

#include <algorithm>
#include <cmath>

#include "bosses/Boss1AttackOrder.h"
#include "bosses/BossHealthbar.h"
#include "bosses/BossShots.h"
#include "camera/CameraPlay.h"
#include "common/Controller2D.h"
#include "common/Facing.h"
#include "common/SmoothDamp.h"
#include "common/SpawnSystemHelper.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/HealthBarEnemyNew.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "player/ControllerInput.h"
#include "player/GhostSprite.h"
#include "player/Player.h"
#include "ui/BlackScreenUI.h"
#include "ui/MenuManager.h"

using namespace host;
using namespace bossfight;

namespace {
constexpr float kBossSmoothGrounded = 0.1f;  // s to reach the walking speed on the ground
constexpr float kBossSmoothAirborne = 0.2f;
constexpr float kShowUpTime = 1;
constexpr int kFinaleExplosions = 7;
constexpr float kFinaleExplosionGap = 0.5f;
constexpr float kBlinkStep = 0.2f;






}  // namespace

void BOSS_1::operations(OpTable<BOSS_1>& t) {
  t("Play", &BOSS_1::Play);
  t("AnimMeleeAttack", &BOSS_1::AnimMeleeAttack);
  t("AnimThrowAttack", &BOSS_1::AnimThrowAttack);
  t("AnimSpreadAttack", &BOSS_1::AnimSpreadAttack);
  t("AnimTornatoAttack", &BOSS_1::AnimTornatoAttack);
  t("AnimBoomerang", &BOSS_1::AnimBoomerang);
  t("DisableBoss", &BOSS_1::DisableBoss);
  t("Flip", &BOSS_1::Flip);
}

bool BOSS_1::isDoingOtherAttacking() const {
  return isFlyingAttack || isFallingObjectAttack || isSuperAttacking || disapearing || isTornadoAttacking ||
         isBoomerangeAttacking;
}

int BOSS_1::busyMask() const {
  return (disapearing ? 1 : 0) | (isAttackSpeed ? 2 : 0) | (isSuperAttacking ? 4 : 0) |
         (isFallingObjectAttack ? 8 : 0) | (isFlyingAttack ? 16 : 0) | (isTornadoAttacking ? 32 : 0) |
         (isBoomerangeAttacking ? 64 : 0);
}

double BOSS_1::WatchState() const {
  if (inFinale_) return double(WatchState::Finale);
  if (isDead) return double(WatchState::Dead);
  if (showingUp_) return double(WatchState::ShowingUp);
  if (isPlaying) return double(WatchState::Fighting);
  return double(WatchState::Waiting);
}

void BOSS_1::WarnOnce(const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::warning("BOSS_1 '" + gameObject()->name() + "': " + what);
}

bool BOSS_1::Marker(const Ref<GameObject>& marker, const char* name, Vec3& at) {
  if (GameObject* m = marker.get()) {
    at = m->transform().position();
    return true;
  }
  WarnOnce(std::string("no ") + name + "; that step is skipped");
  return false;
}

Vec3 BOSS_1::Center() const {
  GameObject* c = centerPoint.get();
  return c ? c->transform().position() : transform().position();
}

// ------------------------------------------------------------------------------------ start-up

void BOSS_1::Awake() {
  if (!(health > 0)) {
    Log::warning("BOSS_1 '" + gameObject()->name() + "': health " + std::to_string(health) +
                 " is not positive; using 1");
    health = 1;
  }
  currentHealth = health;
}

std::vector<Vec3> BOSS_1::CollectGroup(const std::string& name, const char* field) {
  std::vector<Vec3> points;
  if (name.empty()) return points;
  GameObject* group = gameObject()->findChild(name);
  if (!group) group = Engine::instance().find(name);
  if (!group) {
    WarnOnce(std::string(field) + " '" + name + "' is not in the level");
    return points;
  }
  for (GameObject* child : group->children()) points.push_back(child->transform().position());
  // The points stay where they are when the boss moves.
  if (group->parent() == gameObject()) group->setParent(nullptr, true);
  return points;
}

void BOSS_1::Start() {
  controller_ = getComponent<Controller2D>();
  checkTarget_ = getComponent<CheckTargetHelper>();
  animator_ = getComponent<AnimatorComponent>();
  attackOrder_ = Engine::instance().findObjectOfType<Boss1AttackOrder>();
  if (!characterImage) characterImage = getComponent<SpriteRenderer>();
  if (AnimatorComponent* a = animator_.get()) speedId_ = a->parameterId("speed");
  _direction = {isFacingRight() ? 1.0f : -1.0f, 0};
  ghost_ = getComponent<GhostSprite>();
  GhostTrail(false);
  flyPoints = CollectGroup(flyPointGroup, "flyPointGroup");
  disappearPoints = CollectGroup(disappearPointGroup, "disappearPointGroup");
  if (Controller2D* c = controller_.get()) c->collisions.faceDir = isFacingRight() ? 1 : -1;
  Preload();
}

void BOSS_1::Preload() {
  // Everything the attacks place comes from the spawn pool, made now rather than in the fight.
  bossshots::Preload(Stone.get(), std::max(speadBullet, 1) * 3);
  bossshots::Preload(SuperAttackBullet.get(), 3);
  bossshots::Preload(fallingAttackBullet.get(), 2);
  bossshots::Preload(spreadBullet.get(), 2);
  bossshots::Preload(TA_Tornado.get(), std::max(TA_numberOfTornado, 1) + 1);
  for (GameObject* fx : {deadFX.get(), dieExplosionFX.get(), FlyingAttackBeginFX.get(), FlyingAttackEndFX.get(),
                         speedAttackHitPlayerFX.get()})
    SpawnSystemHelper::EnsurePreloaded(fx, fx == dieExplosionFX.get() ? kFinaleExplosions : 2);
}

// ---------------------------------------------------------------------------------- the fight

void BOSS_1::Play() {
  if (isPlaying) return;
  isPlaying = true;
  startCoroutine(ShowUpCo());
}

Coroutine BOSS_1::ShowUpCo() {
  showingUp_ = true;
  if (bossType == BOSSTYPE::BOSS) {
    if (BossHealthbar* bar = BossHealthbar::Instance.get())
      bar->Init(bossIcon, health);
    else
      WarnOnce("no BossHealthbar in the level interface; the fight has no bar");
  } else if (GameObject* templ = Resources::loadTemplate("HealthBar")) {
    GameObject* bar = Engine::instance().instantiate(*templ, transform().position() + Vec3(healthBarOffset), Quat{});
    if (auto* h = bar->getComponent<HealthBarEnemyNew>()) {
      floatingBar_ = h;
      h->Init(gameObject(), healthBarOffset);
    }
  }
  SoundManager::PlaySfx(showupSound);
  Animate("showup");
  co_await WaitForSeconds{kShowUpTime};
  showingUp_ = false;
  moving = true;
  if (Boss1AttackOrder* order = attackOrder_.get()) order->Play();
}

void BOSS_1::Update() {
  if (AnimatorComponent* a = animator_.get(); a && speedId_ >= 0) a->setFloat(speedId_, std::fabs(velocity.x));
  ::Player* p = hero();
  if (isDead || !gamePlaying() || (p && p->isFinish()) || disapearing || isSuperAttacking || isFallingObjectAttack ||
      isFlyingAttack || isTornadoAttacking || isBoomerangeAttacking) {
    velocity.x = 0;
    if (isSuperAttacking && !isDead) LookAtPlayer();
    return;
  }
  const float dt = Time::deltaTime();
  const bool fighting = isPlaying && !showingUp_;

  // Approach: the look-ahead tells whether the player is in range.
  bool stopWalk = false;
  if (moving) {
    CheckTargetHelper* look = checkTarget_.get();
    GameObject* target = look ? look->CheckTarget(1) : nullptr;
    if (!target) {
      isPlayerInRange = false;
      stopWalk = true;
    } else {
      isPlayerInRange = true;
      const float dx = target->transform().position().x - transform().position().x;
      if (std::fabs(dx) < 0.3f && p && !p->isGrounded()) {
        stopWalk = true;  // the player jumps over the boss: it does not turn under it
      } else if (std::fabs(dx) > 0.1f) {
        if ((dx > 0) != isFacingRight()) Flip();
      } else {
        stopWalk = true;
      }
    }
  }

  // Punch (only once the fight is on: a waiting boss does not strike).
  const float now = static_cast<float>(Time::time());
  const bool autoPunch = !isMeleeAttacking && now > ME_LastAttack + MA_rate && punchType == PUNCHTYPE::Auto &&
                         !isDoingOtherAttacking();
  const bool speedPunch = punchType == PUNCHTYPE::OnlySpeedAttack && isAttackSpeed && !isMeleeAttacking;
  if (fighting && (autoPunch || speedPunch)) {
    Vec3 at;
    if (Marker(MeleePoint, "MeleePoint", at) &&
        Physics2D::CircleCast(Vec2(at), meleeDamageZone, {1, 0}, 0, playerMask())) {
      Punch();
      startCoroutine(IdleCo(1, 3));
    }
  }

  // Velocity.
  Controller2D* c = controller_.get();
  const bool grounded = c && c->collisions.below;
  if (moving)
    velocity.x = SmoothDamp(velocity.x, _direction.x * speed * mulSpeed, velocityXSmoothing,
                            grounded ? kBossSmoothGrounded : kBossSmoothAirborne, dt);
  else
    velocity.x = 0;
  velocity.y -= gravity * dt;
  if (stopWalk || !moving) velocity.x = 0;
}

void BOSS_1::LateUpdate() {
  if (isDead) return;  // a dead boss no longer moves
  if (isFlyingAttack) velocity = {};
  const Vec3 step = velocity * Time::deltaTime();
  if (Controller2D* c = controller_.get()) {
    c->Move(step);
    if (c->collisions.above || c->collisions.below) velocity.y = 0;
  } else {
    transform().translate(step);
  }
}

// -------------------------------------------------------------------------------- facing, walk

bool BOSS_1::isFacingRight() const { return FacesRight(transform()); }

void BOSS_1::Flip() {
  _direction.x = -_direction.x;
  TurnAround(transform());
  if (Controller2D* c = controller_.get()) c->collisions.faceDir = isFacingRight() ? 1 : -1;
}

void BOSS_1::LookAtPlayer() {
  ::Player* p = hero();
  if (!p) return;
  const float px = p->transform().position().x, x = transform().position().x;
  if ((isFacingRight() && px < x) || (!isFacingRight() && px > x)) Flip();
}

void BOSS_1::SetMoving(bool /*move*/) { velocity.x = 0; }

Coroutine BOSS_1::IdleCo(float min, float max) {
  moving = false;
  co_await WaitForSeconds{Random::range(min, max)};
  moving = true;
}

// ------------------------------------------------------------------------------------- punch

void BOSS_1::Punch() {
  isMeleeAttacking = true;
  ME_LastAttack = static_cast<float>(Time::time());
  Animate(animMeleeAttackTrigger);
  startCoroutine(MeleeCo());
}

Coroutine BOSS_1::MeleeCo() {
  co_await WaitForSeconds{1};
  isMeleeAttacking = false;
}

void BOSS_1::AnimMeleeAttack() {
  Vec3 at;
  if (!isDead && Marker(MeleePoint, "MeleePoint", at)) {
    RaycastHit2D hit = Physics2D::CircleCast(Vec2(at), meleeDamageZone, {1, 0}, 0, playerMask());
    if (GameObject* struck = hit ? hit.gameObject() : nullptr)
      if (auto* d = struck->getComponent<ICanTakeDamage>())
        d->TakeDamage(givePlayerDamage, {0, 3}, gameObject(), Vec3(hit.point));
  }
  SoundManager::PlaySfx(attackSound);
}

// --------------------------------------------------------------------------------- animation

void BOSS_1::Animate(std::string_view trigger) {
  if (AnimatorComponent* a = animator_.get()) a->setTrigger(trigger);
}

void BOSS_1::AnimateBool(std::string_view name, bool value) {
  if (AnimatorComponent* a = animator_.get()) a->setBool(name, value);
}

void BOSS_1::GhostTrail(bool on) {
  if (GhostSprite* g = ghost_.get()) g->allowGhost = on;
}

void BOSS_1::WhiteLook(bool on) {
  if (SpriteRenderer* r = characterImage.get()) r->flashWhite = on;
}

// ----------------------------------------------------------------------------- damage, death

void BOSS_1::TakeDamage(int damage, Vec2 /*force*/, GameObject* /*instigator*/, Vec3 /*hitPoint*/) {
  if (!isPlaying || isDead || disapearing || isFlyingAttackPrepare) return;
  currentHealth -= damage;
  const bool dead = currentHealth < 1;
  if (bossType == BOSSTYPE::BOSS) {
    if (BossHealthbar* bar = BossHealthbar::Instance.get()) bar->UpdateHealth(currentHealth);
  } else if (HealthBarEnemyNew* bar = floatingBar_.get()) {
    bar->UpdateValue(static_cast<float>(std::max(currentHealth, 0)) / static_cast<float>(health));
  }
  if (!dead) {
    if (!isMeleeAttacking) Animate("hit");
    startCoroutine(BlinkCo());
    SoundManager::PlaySfx(hurtSound, 0.7f);
    return;
  }
  Die();
}

Coroutine BOSS_1::BlinkCo() {
  isBlinking = true;
  const int n = static_cast<int>(blinking * 0.5f / kBlinkStep);
  for (int i = 0; i < n; ++i) {
    WhiteLook(true);
    co_await WaitForSeconds{kBlinkStep};
    WhiteLook(false);
    co_await WaitForSeconds{kBlinkStep};
  }
  WhiteLook(false);
  isBlinking = false;
}

void BOSS_1::Die() {
  isDead = true;
  stopAllCoroutines();
  cancelInvoke();
  // Every busy flag goes, so the attack order never waits on an attack that death cut short.
  isAttackSpeed = disapearing = isSuperAttacking = isFallingObjectAttack = false;
  isFlyingAttack = isFlyingAttackPrepare = isTornadoAttacking = TA_allowSpawn = false;
  isBoomerangeAttacking = allowThrowObject = false;
  isMeleeAttacking = isBlinking = false;
  mulSpeed = 1;
  GhostTrail(false);
  WhiteLook(false);
  if (GameObject* b = _BA_bullet.get()) Engine::instance().destroy(b);
  _BA_bullet = nullptr;
  AnimateBool("isFlying", false);
  AnimateBool("isFlyingAttack", false);
  AnimateBool("boomerangAttack", false);
  AnimateBool("isDead", true);
  for (const auto& comp : gameObject()->components()) {
    if (!comp || comp->wiring().destroyQueued) continue;
    if (auto* b = dynamic_cast<BoxCollider2D*>(comp.get())) b->setEnabled(false);
    if (auto* cc = dynamic_cast<CircleCollider2D*>(comp.get())) cc->setEnabled(false);
  }
  if (deadBehavior == DEAD_BEHAIVIOR::None) {
    Animate("die");
    invoke("DisableBoss", 2);
    SoundManager::PlaySfx(deadSound);
    gameObject()->sendMessage("SpawnItem");
    return;
  }
  inFinale_ = true;
  // From the lethal hit on, nothing of the fight hurts the player any more.
  if (::Player* p = hero()) p->GodMode = true;
  bossshots::SwitchOffAll();
  startCoroutine(FinaleCo());
}

void BOSS_1::DisableBoss() {
  if (GameObject* fx = deadFX.get()) placeFx(fx, transform().position());
}

Coroutine BOSS_1::FinaleCo() {
  // Killed while the player was down (a dart still in flight): the finale waits for the continue.
  // A final game over stops it here (IGameOver).
  while (!gamePlaying()) co_await NextFrame{};
  Log::info("boss finale");
  GameManager* gm = GameManager::Instance.get();
  if (SoundManager* sm = SoundManager::Instance.get()) sm->PauseMusic(true);
  if (AnimatorComponent* a = animator_.get()) a->setEnabled(false);
  if (gm) gm->MissionStarCollected = 3;
  if (ControllerInput* input = ControllerInput::Instance.get()) input->StopMove();
  if (MenuManager* menu = MenuManager::Instance.get()) {
    menu->TurnController(false);
    menu->TurnGUI(false);
  }
  co_await WaitForSeconds{1};
  for (int i = 0; i < kFinaleExplosions; ++i) {
    const Vec3 at = transform().position() +
                    Vec3{Random::range(-dieExplosionSize.x, dieExplosionSize.x), Random::range(0.0f, dieExplosionSize.y), 0};
    placeFx(dieExplosionFX.get(), at);
    SoundManager::PlaySfx(dieExplosionSound);
    CameraPlay::EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
    if (i == 3)
      if (BlackScreenUI* cover = BlackScreenUI::instance.get()) cover->Show(2, Color::white());
    co_await WaitForSeconds{kFinaleExplosionGap};
  }
  if (BlackScreenUI* cover = BlackScreenUI::instance.get()) cover->Hide(1);
  if (gm) gm->GameFinish(1);
  inFinale_ = false;
  gameObject()->setActive(false);
}

void BOSS_1::IGameOver() {
  if (GameObject* b = _BA_bullet.get()) Engine::instance().destroy(b);
  _BA_bullet = nullptr;
  stopAllCoroutines();
  inFinale_ = false;
}
