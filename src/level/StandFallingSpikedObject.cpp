#include "level/StandFallingSpikedObject.h"

#include <cmath>
#include <vector>

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/components/Rendering.h"
#include "host/core/GameObject.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "level/TrapEffects.h"
#include "player/Player.h"

using namespace host;

void StandFallingSpikedObject::Awake() {
  RaycastController::Awake();
  oriPos = transform().position();
  bottom_ = oriPos - Vec3{0, 100, 0};
}

bool StandFallingSpikedObject::PlayerTriggers() const {
  const GameManager* gm = GameManager::Instance.get();
  const Player* p = gm ? gm->Player.get() : nullptr;
  if (!p) return false;
  if (const Controller2D* c = p->controller.get();
      c && c->collisions.below && c->collisions.ClosestHit.gameObject() == gameObject())
    return true;
  const Vec3 me = transform().position(), them = p->transform().position();
  return them.y < me.y && std::fabs(them.x - me.x) <= detectPlayerDistanceX &&
         std::fabs(them.y - me.y) <= detectPlayerDistanceY;
}

void StandFallingSpikedObject::Update() {
  if (broken_) {
    if (respawnAt_ >= 0 && Time::time() >= respawnAt_) RespawnPos();
    return;
  }
  if (!isWorked && PlayerTriggers()) Work();
  if (isMoving && !isStop) Fall();
}

void StandFallingSpikedObject::Work() {
  if (isWorked || broken_) return;
  isWorked = true;
  startCoroutine(WorkCo());
}

Coroutine StandFallingSpikedObject::WorkCo() {
  while (isStop) co_await NextFrame{};
  SetTrigger("shake");
  SoundManager::PlaySfx(soundShake);
  float left = fallingDelay;
  while (left > 0) {
    co_await NextFrame{};
    if (!isStop) left -= Time::deltaTime();
  }
  isMoving = true;
  SoundManager::PlaySfx(soundFalling);
}

void StandFallingSpikedObject::Fall() {
  const Vec3 at = transform().position();
  const float dist = at.y - bottom_.y;
  const Vec3 v{0, -std::fmin(speed * Time::deltaTime(), std::fmax(0.f, dist)), 0};
  if (boxcollider.get()) {
    UpdateRaycastOrigins();
    passengers_.CalculatePassengerMovement(*this, passengerMask, v);
    // A pushed passenger that terrain stopped would end up inside the block: hold this frame.
    if (!passengers_.MovePassengers(true)) return;
    transform().translate(v);
    passengers_.MovePassengers(false);
  } else {
    transform().translate(v);
  }
  if (Landed()) Break();
}

bool StandFallingSpikedObject::Landed() const {
  const Vec2 probe = Vec2(transform().position()) - Vec2{0, 1};
  for (const char* layer : {"Ground", "Platform"}) {
    bool found = false;
    for (Collider2D* c : Physics2D::OverlapCircleAll(probe, 0.2f, LayerMask::GetMask({layer}))) {
      found = true;
      if (!c->gameObject()->getComponent<StandFallingSpikedObject>()) return true;
    }
    if (found) return false;  // only spike blocks below on the ground layer: it keeps falling
  }
  return false;
}

void StandFallingSpikedObject::Break() {
  traps::ShowEffect(destroyFX.get(), transform().position());
  SoundManager::PlaySfx(soundDestroy);
  stopAllCoroutines();
  isMoving = false;
  broken_ = true;
  ShowParts(false);
  respawnAt_ = respawnType == RespawnType::AfterTime ? Time::time() + delayRespawn : -1;
}

void StandFallingSpikedObject::RespawnPos() {
  stopAllCoroutines();
  transform().setPosition(oriPos);
  isWorked = isMoving = false;
  respawnAt_ = -1;
  if (broken_) ShowParts(true);
  broken_ = false;
  SetTrigger("reset");
}

void StandFallingSpikedObject::ShowParts(bool on) {
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<Collider2D*>(c.get()) || dynamic_cast<SpriteRenderer*>(c.get()) ||
        dynamic_cast<AnimatorComponent*>(c.get()))
      c->setEnabled(on);
  for (GameObject* child : gameObject()->children()) child->setActive(on);
}

void StandFallingSpikedObject::SetTrigger(const char* name) {
  if (auto* a = gameObject()->getComponentInChildren<AnimatorComponent>()) a->setTrigger(name);
}
