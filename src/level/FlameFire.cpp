#include "level/FlameFire.h"

#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

void FlameFire::Start() { nextFire_ = Time::time() + fireRate; }

// Counted in game time from the vent's start; a vent switched off keeps its rhythm.
void FlameFire::Update() {
  if (Time::time() < nextFire_) return;
  nextFire_ += fireRate;
  if (nextFire_ <= Time::time()) nextFire_ = Time::time() + fireRate;
  Fire();
}

void FlameFire::Fire() {
  if (auto* a = gameObject()->getComponentInChildren<AnimatorComponent>()) a->setTrigger("fire");
  isFiring = true;
  burst_ = true;
  SoundManager::PlaySfx(soundFire);
}

void FlameFire::Stopped() {
  isFiring = false;
  burst_ = false;
}

void FlameFire::OnTriggerStay2D(Collider2D* other) {
  if (!isFiring) return;
  GameObject* o = other->gameObject();
  // The hero's own body only: its wider child zones (the magnet's pull) do not count.
  Player* p = o ? o->getComponent<Player>() : nullptr;
  if (!p) return;
  isFiring = false;  // one burst hurts once
  p->TakeDamage(damageToPlayer, {5, 5}, gameObject(), {0, 0, 0});
}
