// The player seen from the outside: damage and its blinking, healing, death and respawn, the
// level finish, god mode, the speed boost, teleporting, freezing, and the reactions to the
// trigger zones its zone child touches, with the analytics events of a death.
#include <algorithm>
#include <climits>
#include <cmath>

#include "common/HitSource.h"
#include "common/ICameraDriver.h"
#include "common/ICanTakeDamage.h"
#include "common/ICollectible.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameSettings.h"
#include "flow/FlowAnalytics.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "common/TriggerEvent.h"
#include "player/GhostSprite.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kBlinkHalf = 0.1f;           // s tinted, then s white, per blink
constexpr float kBlinksPerSecond = 5;        // one blink per 0.2 s, counted from half the time / 0.1
constexpr float kRespawnBlink = 1.5f;        // s of blinking after a respawn
constexpr float kDeathHop = 7;               // units/s up when the body starts to fall
constexpr float kRespawnSoundVolume = 0.8f;
constexpr float kCheckpointRay = 100;        // units below a checkpoint searched for ground
constexpr float kFadePerSecond = 3;          // teleport fade speed, alpha per second
constexpr float kTeleportCoverSeconds = 0.2f;  // the black cover's fade each way during a teleport

// Blinks in a sequence of `seconds`: trunc(t × 5) in float, so 7 s gives exactly 35 and 1.5 s 7
// (t × 0.5 / 0.1 rounds 7 s down to 34).
int blinkCount(float seconds) { return seconds > 0 ? static_cast<int>(seconds * kBlinksPerSecond) : 0; }

int clampHealth(long long value, int maxHealth) {
  return static_cast<int>(std::clamp<long long>(value, 0, std::max(maxHealth, 0)));
}
}  // namespace

// ------------------------------------------------------------------------------------- damage

void Player::TakeDamage(int damage, Vec2 /*force*/, GameObject* instigator, Vec3 hitPoint) {
  if (!isPlaying_ || isBlinking || (isDogging_ && doggeType == DoggeType::OverObject)) return;

  if (GodMode) {
    // Enemies that touch a god-mode player get hurt themselves, at a limited rate. Projectiles
    // pass their owner, which may be gone by now: no instigator, no contact damage.
    if (!instigator || enemiesLayer_ < 0 || instigator->layer() != enemiesLayer_) return;
    const float now = static_cast<float>(Time::time());
    if (now <= lastGodDamage + godDamageRate) return;
    lastGodDamage = now;
    if (auto* target = instigator->getComponent<ICanTakeDamage>())
      target->TakeDamage(godmodeDamage, {0, 0}, gameObject(), {0, 0, 0});
    return;
  }

  if (const GameObject* by = HitSource::current() ? HitSource::current() : instigator) hurtBy_ = by->name();
  else hurtBy_.clear();
  hurtFrame_ = Time::frameCount();

  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  // Assist mode: a hit is felt and heard but costs no health (pits and kill zones still kill).
  if (GameSettings::Invincible()) return;
  if (GameObject* effect = HurtEffect.get()) {
    const bool noPoint = hitPoint == Vec3{0, 0, 0};
    const Vec3 at = !noPoint ? hitPoint : (instigator ? instigator->transform().position() : transform().position());
    if (GameObject* copy = SpawnSystemHelper::GetNextObject(effect, true)) copy->transform().setPosition(at);
  }

  // The shield takes its points off every hit, but a hit always costs at least 1. Saturating:
  // health ends at 0 however large (or repeated) the hits.
  const int taken = damage > 0 ? std::max(damage - shield_, 1) : 0;
  health_ = clampHealth(static_cast<long long>(health_) - taken, std::max(maxHealth, health_));
  if (health_ <= 0) {
    if (GameManager* gm = GameManager::Instance.get()) gm->GameOver(false);
    LogGameOver("health_0", nullptr);
  } else {
    if (anim) anim->setTrigger(animIds_.hurt);
    if (blinkCo_) stopCoroutine(blinkCo_);
    blinkCo_ = startCoroutine(BlinkingCo(rateGetDmg));
  }

  // A hit that started a blink does not push; a lethal one does (replacing the death hop), and so
  // does one too short to blink at all.
  if (instigator && !isBlinking && !GodMode) {
    const float dir = instigator->transform().position().x > transform().position().x ? -1.0f : 1.0f;
    velocity = {knockbackForce * dir, 0, 0};
  }
}

void Player::Tint(Color c) {
  if (SpriteRenderer* sprite = imageCharacterSprite.get()) sprite->color = c;
}

Coroutine Player::BlinkCo(int blinks, void (Player::*begin)(), void (Player::*done)()) {
  (this->*begin)();
  for (int i = 0; i < blinks; ++i) {
    Tint(godBlinkColor);
    co_await WaitForSeconds{kBlinkHalf};
    Tint(Color::white());
    co_await WaitForSeconds{kBlinkHalf};
  }
  Tint(Color::white());
  (this->*done)();
}

Coroutine Player::BlinkingCo(float time) {
  return BlinkCo(blinkCount(time), &Player::BeginBlinking, &Player::EndBlinking);
}

void Player::BeginBlinking() { isBlinking = true; }
void Player::EndBlinking() {
  isBlinking = false;
  blinkCo_ = {};
}

void Player::GiveHealth(int hearthToGive, GameObject* /*instigator*/) {
  health_ = clampHealth(static_cast<long long>(health_) + hearthToGive, maxHealth);
}

// ------------------------------------------------------------------------ death and respawn

void Player::Kill() {
  // Guarded on death, not on play: a death while not playing (a fall during a teleport or a
  // pause) still counts, and a second Kill of the same death changes nothing.
  if (isDead) return;
  forceRunning = false;
  isDead = true;
  forceStannding = false;
  isPlaying_ = false;
  wallSliding = false;

  // Every running sequence ends; scheduled calls (the dash end, the wall re-arms) still come.
  stopAllCoroutines();
  ForceStandingCoDo = {};
  blinkCo_ = {};
  teleportCo_ = {};

  input = {0, 0};
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  StopWallLoop();
  if (anim) anim->setTrigger(animIds_.dead);
  if (!isBlinking && !GodMode) velocity = {0, kDeathHop, 0};

  health_ = 0;
  Tint(Color::white());
  allowCheckWall = true;
  firstContactWall = true;
  if (AudioSource* god = godSoundLoop.get()) god->setVolume(0);
  mulSpeedc = 1;
  GodMode = false;
  SetGhost(false);
}

void Player::ResetAnimation() {
  AnimatorComponent* a = anim.get();
  if (!a) return;
  a->setFloat(animIds_.speed, 0);
  a->setFloat(animIds_.heightSpeed, 0);
  a->setBool(animIds_.isGrounded, true);
  a->setBool(animIds_.isWall, false);
  a->setTrigger(animIds_.reset);
}

void Player::RespawnAt(Vec2 pos) {
  const Vec3 at{pos.x, pos.y, 0};
  transform().setPosition(at);
  if (GameObject* fx = respawnFX.get()) Engine::instance().instantiate(*fx, at, fx->transform().rotation());

  isDead = false;
  isPlaying_ = true;
  fd_timeCounter = 0;
  health_ = maxHealth;
  SoundManager::PlaySfx(respawnSound, kRespawnSoundVolume);

  if (AudioSource* god = godSoundLoop.get()) god->setVolume(0);
  mulSpeedc = 1;
  GodMode = false;
  SetGhost(false);
  ResetAnimation();
  if (controller) {
    controller->HandlePhysic = true;
    // The level-limit and fall-out checks read the corners of the last move, which may lie
    // below the level after a fall: take the new ones, or the next frame dies again.
    controller->UpdateRaycastOrigins();
  }
  lastPosX = at.x;
  // Runner levels keep running after a continue; Kill cleared it.
  forceRunning = LevelMapType::Instance && LevelMapType::Instance->controllerType == LevelMapType::CONTROLLER::RUNNER;

  if (blinkCo_) stopCoroutine(blinkCo_);
  blinkCo_ = startCoroutine(BlinkingCo(kRespawnBlink));
}

void Player::GameFinish() {
  input = {0, 0};
  isPlaying_ = false;
  if (anim) anim->setTrigger(animIds_.finish);
}

// ---------------------------------------------------------------------------- power-ups

void Player::InitGodmode() {
  if (GodMode) return;  // a second power-up does not extend the first
  startCoroutine(GodmodeCo());
}

Coroutine Player::GodmodeCo() {
  if (godEffectType == GodType::FX) return GodFxCo();
  return BlinkCo(blinkCount(godTimer), &Player::BeginGodmode, &Player::EndGodmode);
}

Coroutine Player::GodFxCo() {
  BeginGodmode();
  co_await WaitForSeconds{godTimer};
  EndGodmode();
}

void Player::BeginGodmode() {
  GodMode = true;
  if (AudioSource* god = godSoundLoop.get()) god->setVolume(1);
}
void Player::EndGodmode() {
  if (AudioSource* god = godSoundLoop.get()) god->setVolume(0);
  GodMode = false;
}

void Player::SpeedBoost(float Xspeed, float time, bool allowEffect) {
  XXspeed = Xspeed;
  XXtime = time;
  startCoroutine(SpeedBoostCo(allowEffect));
}

Coroutine Player::SpeedBoostCo(bool allowEffect) {
  // Boosts overlap as independent sequences: the first to end brings the normal speed back.
  mulSpeedc = XXspeed;
  SetGhost(allowEffect);
  co_await WaitForSeconds{XXtime};
  mulSpeedc = 1;
  SetGhost(false);
}

// -------------------------------------------------------------------- teleport and freeze

void Player::Teleport(Vec3 newPos, float timer) {
  if (teleportCo_) stopCoroutine(teleportCo_);
  teleportCo_ = startCoroutine(TeleportCo(newPos, timer));
}

Coroutine Player::TeleportCo(Vec3 newPos, float timer) {
  StopMove();
  isPlaying_ = false;
  const Color c = imageCharacterSprite ? imageCharacterSprite->color : Color::white();
  // The view goes black while the hero fades out, so the camera's jump across is not seen.
  ICameraDriver* camera = ICameraDriver::Get();
  const bool covered = camera && camera->CoverView(kTeleportCoverSeconds);
  float alpha = 1;
  while (alpha > 0) {
    alpha -= Time::deltaTime() * kFadePerSecond;
    Tint({c.r, c.g, c.b, clamp01(alpha)});
    co_await NextFrame{};
  }
  transform().setPosition(newPos);
  if (controller) controller->UpdateRaycastOrigins();
  lastPosX = newPos.x;
  if (covered) camera->UncoverView(kTeleportCoverSeconds);
  co_await WaitForSeconds{timer};
  // A dead player is never brought back to play by a sequence.
  if (!isDead) isPlaying_ = true;
  co_await NextFrame{};
  isPlaying_ = false;
  alpha = 0;
  while (alpha < 1) {
    alpha += Time::deltaTime() * kFadePerSecond;
    Tint({c.r, c.g, c.b, clamp01(alpha)});
    co_await NextFrame{};
  }
  Tint(Color::white());
  if (!isDead) isPlaying_ = true;
  teleportCo_ = {};
}

void Player::Frozen(bool is_enable) {
  input = {0, 0};
  velocity = {0, 0, 0};
  isFrozen_ = is_enable;
  if (anim) anim->setEnabled(!is_enable);
}

// ------------------------------------------------------------------------ trigger zones

void Player::ZoneEnter(Collider2D* other) {
  if (!isPlaying_ || !other) return;
  GameObject* o = other->gameObject();
  if (!o || o == gameObject()) return;
  if (auto* trigger = o->getComponent<::TriggerEvent>()) trigger->OnContactPlayer();
  if (auto* scroll = o->getComponent<ICollectible>(); scroll && scroll->CollectOnEnter()) scroll->Collect();
  GameManager* gm = GameManager::Instance.get();
  if (o->compareTag("Checkpoint") && gm) {
    // The respawn point is the ground below the checkpoint, or the checkpoint itself when it
    // floats above everything.
    const Vec2 from = o->transform().position();
    const RaycastHit2D hit = Physics2D::Raycast(from, {0, -1}, kCheckpointRay, gm->groundLayer);
    gm->currentCheckpoint = hit ? hit.point : from;
    o->sendMessage("CheckpointReached");  // the flag, if it has one, shows it was reached
  }
  if (o->compareTag("DeadZone")) {
    if (gm) gm->GameOver(false);
    const AnalyticsParam zone{"collision", o->name()};
    LogGameOver("DeadZone", &zone);
  }
}

void Player::ZoneStay(Collider2D* other) {
  if (!isPlaying_ || !other) return;
  GameObject* o = other->gameObject();
  if (!o || o == gameObject()) return;
  // The item ignores the calls after the first.
  if (auto* item = o->getComponent<ICollectible>(); item && !item->CollectOnEnter()) item->Collect();
}

// ------------------------------------------------------------------------------- analytics

void Player::LogGameOver(const char* reason, const AnalyticsParam* extra) {
  std::vector<AnalyticsParam> params = flow::StandardParams(GlobalValue::levelPlaying);
  // "level", "reason", the extra one, then "version", "region", "local_time".
  auto at = params.begin() + 1;
  at = params.insert(at, AnalyticsParam{"reason", reason}) + 1;
  if (extra) params.insert(at, *extra);
  Analytics::logEvent("GameOver", std::move(params));
}

void Player::LogFallEvent() {
  const AnalyticsParam pos{"pos", static_cast<double>(controller ? controller->bounds().x : transform().position().x)};
  LogGameOver("fallSceneOut", &pos);
}
