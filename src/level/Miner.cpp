#include "level/Miner.h"

#include <vector>

#include "camera/CameraPlay.h"
#include "common/IStatusEffects.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "level/TrapEffects.h"

using namespace host;

void Miner::Awake() {
  if (!sprite.get()) sprite = gameObject()->getComponent<SpriteRenderer>();
  if (!counted_.on) {
    counted_.on = true;
    ++live_;
  }
}

void Miner::OnDestroy() {
  if (counted_.on) --live_;
  counted_.on = false;
}

// Sequences stop while the mine is switched off (an activity range); each switch-on starts them
// again, so a mine back in range blinks and watches as before.
void Miner::OnEnable() {
  if (exploded_) return;
  if (blowUpOnStart) {
    Explode();
    return;
  }
  if (blinking) startCoroutine(BlinkCo());
  if (autoCheckPlayer) startCoroutine(CheckCo());
}

void Miner::Init(bool blowUpImmediately, int damageMax, float damageRadius) {
  if (exploded_) return;
  blowUpOnStart = blowUpImmediately;
  damageFromCenter = damageMax;
  radius = damageRadius;
  if (blowUpImmediately) Explode();
}

// The amount of damage does not matter: one hit from anything but the mine itself is enough.
void Miner::TakeDamage(int /*damage*/, Vec2 /*force*/, GameObject* instigator, Vec3 /*hitPoint*/) {
  if (instigator == gameObject()) return;  // its own blast reaching its own body
  Explode();
}

Coroutine Miner::CheckCo() {
  while (!exploded_) {
    for (Collider2D* c : Physics2D::OverlapCircleAll(transform().position(), checkRadius, targetLayer))
      if (c->gameObject() != gameObject()) {  // its own body does not count
        Explode();
        co_return;
      }
    co_await WaitForSeconds{0.1f};
  }
}

Coroutine Miner::BlinkCo() {
  Show(imageOff);
  while (!exploded_) {
    co_await WaitForSeconds{delayOn};
    Show(imageOn);
    co_await WaitForSeconds{delayOff};
    Show(imageOff);
  }
}

void Miner::Show(const std::string& picture) {
  if (SpriteRenderer* s = sprite.get(); s && !picture.empty()) s->setSprite(picture);
}

void Miner::Explode() {
  if (exploded_) return;
  exploded_ = true;
  stopAllCoroutines();
  const Vec3 at = transform().position();
  for (const auto& fx : ExplosionFX) traps::ShowEffect(fx.get(), at);
  if (playEarthQuake) CameraPlay::EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
  if (canMakeDamage) {
    // Gathered first, once per object: a target hurt by the blast may blow up and change the
    // physics world.
    std::vector<Ref<GameObject>> hit;
    for (Collider2D* c : Physics2D::OverlapCircleAll(at, radius, targetLayer)) {
      GameObject* o = c->gameObject();
      if (o == gameObject()) continue;
      bool seen = false;
      for (const auto& h : hit) seen = seen || h.get() == o;
      if (!seen) hit.push_back(o);
    }
    for (const auto& h : hit) {
      GameObject* o = h.get();
      if (!o) continue;
      if (canFreezeEnemy)
        if (auto* f = o->getComponent<ICanFreeze>()) f->Freeze(gameObject());
      if (auto* d = o->getComponent<ICanTakeDamage>())
        d->TakeDamage(damageFromCenter, {0, 0}, gameObject(), o->transform().position());
    }
  }
  SoundManager::PlaySfx(soundDestroy);
  Engine::instance().destroy(gameObject());
}
