// The first boss's special attacks: each a timed sequence holding its busy flag while it runs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "bosses/BOSS_1.h"
#include "bosses/BossFight.h"
#include "bosses/ChasingStone.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/ShotPool.h"
#include "bosses/TornadoBullet.h"
#include "camera/CameraPlay.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;
using namespace bossfight;

namespace {
constexpr float kBossArrive = 0.1f;  // units from a point that count as there
constexpr float kBoomerangSpin = 400;  // degrees the boomerang turns per radian of its flight






}  // namespace

// ------------------------------------------------------------------------------------ disappear

void BOSS_1::DisappearShowAction() { startCoroutine(DisappearCo()); }

Coroutine BOSS_1::DisappearCo() {
  if (disappearPoints.empty()) {
    WarnOnce("no teleport points (disappearPointGroup '" + disappearPointGroup + "'); Disappear is skipped");
    co_return;
  }
  disapearing = true;
  SoundManager::PlaySfx(disappearSound);
  co_await WaitForSeconds{1};
  const Vec3 to = disappearPoints[static_cast<size_t>(Random::range(0, static_cast<int>(disappearPoints.size())))];
  transform().setPosition({to.x, to.y, 0});
  velocity = {};
  SoundManager::PlaySfx(disappearSound);
  co_await WaitForSeconds{1};
  disapearing = false;
}

// ---------------------------------------------------------------------------------- throw stone

void BOSS_1::ThrowStoneCoAction() {
  SoundManager::PlaySfx(throwSound);
  Animate("Throw");
  startCoroutine(IdleCo(0.2f, 1));
}

void BOSS_1::AnimThrowAttack() {
  if (isDead) return;
  Vec3 from;
  if (!Marker(attackPoint, "attackPoint", from)) return;
  for (int i = 0; i < speadBullet; ++i) {
    GameObject* copy = shotpool::take(Stone.get());
    if (!copy) return;
    const Vec3 at = from + Vec3{0, static_cast<float>(i) * (useTrack ? 0.5f : 0.0f), 0};
    copy->transform().setPosition({at.x, at.y, 0});
    copy->transform().setRotation(Quat{});
    if (auto* stone = copy->getComponent<ChasingStone>()) {
      stone->Init(static_cast<float>(i), 0, useTrack);
      stone->RemoveAfter(ts_timeToLive);
    }
    copy->setActive(true);
  }
}

// --------------------------------------------------------------------------------- speed attack

void BOSS_1::SpeedAttackCoAction() { startCoroutine(SpeedAttackCo()); }

Coroutine BOSS_1::SpeedAttackCo() {
  SoundManager::PlaySfx(speedAttackSound);
  isAttackSpeed = true;
  mulSpeed = Speed;
  GhostTrail(speedAttackUseGhostFX);
  co_await WaitForSeconds{speedAttackTime};
  isAttackSpeed = false;
  mulSpeed = 1;
  GhostTrail(false);
}

// --------------------------------------------------------------------------------- super attack

void BOSS_1::SuperAttackCoAction() { startCoroutine(SuperAttackCo()); }

Coroutine BOSS_1::SuperAttackCo() {
  isSuperAttacking = true;
  superAttackCurrentBulletNumber = 0;
  while (superAttackCurrentBulletNumber < attackTimes && gamePlaying()) {
    if (GameObject* templ = SuperAttackBullet.get())
      if (GameObject* copy = shotpool::take(templ)) {
        copy->transform().setPosition(templ->transform().position());
        copy->transform().setRotation(templ->transform().rotation());
        copy->setActive(true);
      }
    if (useWaveAnimation) Animate("SuperAttack");
    SoundManager::PlaySfx(superAttackSound);
    co_await WaitForSeconds{delayPerAttack};
    ++superAttackCurrentBulletNumber;
  }
  isSuperAttacking = false;
}

// ------------------------------------------------------------------------------ falling objects

void BOSS_1::FallingObjectAttackCoAction() { startCoroutine(FallingObjectCo()); }

Coroutine BOSS_1::FallingObjectCo() {
  isFallingObjectAttack = true;
  if (::Player* p = hero()) {
    const Vec3 at = p->transform().position();
    float h = distancePlayerHeadFA;
    // Under a low ceiling the row hangs just below it.
    RaycastHit2D hit = Physics2D::Raycast(Vec2(at) + Vec2{0, 1}, {0, 1}, 100, layerGround);
    if (hit && hit.distance + 1 < distancePlayerHeadFA) h = hit.distance + 1 - 0.6f;
    if (GameObject* copy = shotpool::take(fallingAttackBullet.get())) {
      copy->transform().setPosition({at.x, at.y + h, 0});
      copy->transform().setRotation(Quat{});
      if (auto* row = copy->getComponent<FallingProjectileBullet>()) row->Init(numberBulletFA, delayFA, speedFA, spaceFA);
      copy->setActive(true);
    }
  }
  Animate("fallingAttack");
  SoundManager::PlaySfx(soundBPrepareFA);
  co_await WaitForSeconds{std::max(delayFA - 0.1f, 0.0f)};
  Animate("fallingAttackB");
  SoundManager::PlaySfx(soundAttackFA);
  co_await WaitForSeconds{1};
  isFallingObjectAttack = false;
}

// --------------------------------------------------------------------------------------- flying

void BOSS_1::FlyingAttackCoAction(bool throwStone, bool throwSpreadBullet) {
  startCoroutine(FlyingCo(throwStone, throwSpreadBullet));
}

Coroutine BOSS_1::FlyingCo(bool throwStone, bool throwSpreadBullet) {
  if (flyPoints.empty()) {
    WarnOnce("no fly points (flyPointGroup '" + flyPointGroup + "'); the flying attack is skipped");
    co_return;
  }
  isFlyingAttack = true;
  const Vec3 point = flyPoints[static_cast<size_t>(Random::range(0, static_cast<int>(flyPoints.size())))];
  AnimateBool("isFlying", true);
  SoundManager::PlaySfx(flyingSound);
  while (planar(transform().position(), point) > kBossArrive) {
    LookAtPlayer();
    transform().setPosition(stepToward(transform().position(), point, fly_speed * Time::deltaTime()));
    co_await NextFrame{};
  }
  if (throwSpreadBullet) {
    co_await WaitForSeconds{Random::range(0.5f, 2.0f)};
    LookAtPlayer();
    Animate("SkillSpread");
    co_await WaitForSeconds{Random::range(0.5f, 1.0f)};
  } else if (throwStone) {
    co_await WaitForSeconds{Random::range(0.5f, 2.0f)};
    LookAtPlayer();
    ThrowStoneCoAction();
    co_await WaitForSeconds{Random::range(0.5f, 1.0f)};
  } else {
    co_await DiveCo();
  }
  EndFlying();
}

Coroutine BOSS_1::DiveCo() {
  isFlyingAttackPrepare = true;
  SoundManager::PlaySfx(soundFlyingAttackPrepare, 0.7f);
  placeFx(FlyingAttackBeginFX.get(), Center());
  co_await WaitForSeconds{waitingBeforeAttack};
  ::Player* p = hero();
  if (!p || !p->isPlaying()) co_return;
  LookAtPlayer();
  const Vec3 from = Center();
  const Vec3 aim = heroCenter(p);
  Vec3 target = aim;
  GameManager* gm = GameManager::Instance.get();
  const Vec2 d{aim.x - from.x, aim.y - from.y};
  if (gm && d.sqrLength() > 1e-8f)
    if (RaycastHit2D hit = Physics2D::Raycast(Vec2(from), d.normalized(), 100, gm->groundLayer))
      target = {hit.point.x, hit.point.y, 0};
  SoundManager::PlaySfx(airAttackSound);
  AnimateBool("isFlyingAttack", true);
  // The boss's feet go to the target: it lands on the ground it dives at.
  while (planar(transform().position(), target) > kBossArrive) {
    transform().setPosition(stepToward(transform().position(), target, flyAttackSpeed * Time::deltaTime()));
    co_await NextFrame{};
  }
  placeFx(FlyingAttackEndFX.get(), transform().position());
  SoundManager::PlaySfx(soundFlyingAttackExplosion);
  GameManager* gm2 = GameManager::Instance.get();
  const uint32_t mask = gm2 ? static_cast<uint32_t>(gm2->playerLayer) : 0u;
  RaycastHit2D hit = Physics2D::CircleCast(Vec2(Center()), 1, {1, 0}, 0, mask);
  if (GameObject* struck = hit ? hit.gameObject() : nullptr)
    if (auto* dmg = struck->getComponent<ICanTakeDamage>())
      dmg->TakeDamage(flyingAttackDamage, {0, 3}, gameObject(), Vec3(hit.point));
}

void BOSS_1::EndFlying() {
  AnimateBool("isFlying", false);
  AnimateBool("isFlyingAttack", false);
  velocity = {};
  isFlyingAttack = false;
  isFlyingAttackPrepare = false;
}

void BOSS_1::AnimSpreadAttack() {
  if (isDead) return;
  SoundManager::PlaySfx(spreadBulletAttackSound, 0.7f);
  // Placed before it is switched on: it fires from where it stands.
  if (GameObject* copy = shotpool::take(spreadBullet.get())) {
    const Vec3 at = transform().position();
    copy->transform().setPosition({at.x, at.y, 0});
    copy->setActive(true);
  }
}

// -------------------------------------------------------------------------------------- tornado

void BOSS_1::TORNADOAttackCoAction() { startCoroutine(TornadoCo()); }

void BOSS_1::AnimTornatoAttack() {
  if (isDead) return;
  TA_allowSpawn = true;
  if (TA_earthQuakeFX) CameraPlay::EarthQuakeShake();
  SoundManager::PlaySfx(TA_sound);
}

Coroutine BOSS_1::TornadoCo() {
  isTornadoAttacking = true;
  TA_allowSpawn = false;
  Animate(TA_Trigger);
  const double giveUpAt = Time::time() + kAnimEventTimeout;
  while (!TA_allowSpawn && Time::time() < giveUpAt) co_await NextFrame{};
  if (!TA_allowSpawn) WarnOnce("the tornado animation never called AnimTornatoAttack; the tornadoes come without it");
  for (int i = 0; i < TA_numberOfTornado; ++i) {
    if (GameObject* copy = shotpool::take(TA_Tornado.get())) {
      const Vec3 at = transform().position();
      copy->transform().setPosition({at.x, at.y + 0.1f, 0});
      copy->transform().setRotation(Quat{});
      if (auto* t = copy->getComponent<TornadoBullet>()) t->Init(TA_twoDirection, TA_damagePerBullet, TA_bulletSpeed);
      copy->setActive(true);
    }
    co_await WaitForSeconds{TA_timneDelayTornado};
  }
  co_await WaitForSeconds{1};
  TA_allowSpawn = false;
  isTornadoAttacking = false;
}

// ------------------------------------------------------------------------------------ boomerang

void BOSS_1::BoomerangAttackCoAction() { startCoroutine(BoomerangCo()); }

void BOSS_1::AnimBoomerang() { allowThrowObject = true; }

Coroutine BOSS_1::BoomerangCo() {
  isBoomerangeAttacking = true;
  allowThrowObject = false;
  AnimateBool("boomerangAttack", true);
  velocity.x = 0;
  const double giveUpAt = Time::time() + kAnimEventTimeout;
  while (!allowThrowObject && Time::time() < giveUpAt) co_await NextFrame{};
  if (!allowThrowObject) WarnOnce("the boomerang animation never called AnimBoomerang; it is thrown without it");
  Vec3 start;
  if (Marker(BA_startPoint, "BA_startPoint", start)) {
    SoundManager::PlaySfx(BA_soundBegin);
    if (GameObject* templ = BA_bullet.get())
      _BA_bullet = Engine::instance().instantiate(*templ, {start.x, start.y, 0}, Quat{});
    const float side = isFacingRight() ? 1.0f : -1.0f;
    float angle = 0;  // radians
    while (angle < std::numbers::pi_v<float>) {
      co_await NextFrame{};
      angle += BA_bulletSpeed * Time::deltaTime();
      Vec3 s;
      if (!Marker(BA_startPoint, "BA_startPoint", s)) break;
      const float out = std::clamp(std::sin(std::min(angle, std::numbers::pi_v<float>)), 0.0f, 1.0f);
      if (GameObject* b = _BA_bullet.get()) {
        b->transform().setPosition({s.x + side * BA_distance * out, s.y, 0});
        b->transform().setEulerAngles({0, 0, -side * angle * kBoomerangSpin});
      }
    }
    if (GameObject* b = _BA_bullet.get()) Engine::instance().destroy(b);
    _BA_bullet = nullptr;
    SoundManager::PlaySfx(BA_soundEnd);
  }
  isBoomerangeAttacking = false;
  AnimateBool("boomerangAttack", false);
  velocity.x = 0;
}
