/*
 * Blows the mine up once, whichever way it is set off: on being enabled, by Init, or by a hit from
 * another object. Explode places the effects, collects the targets in reach, then freezes and
 * hurts them, and finally removes the mine.
 */
#include "level/Miner.h"

#include <vector>

#include "common/IStatusEffects.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"

using namespace host;

void Miner::OnEnable() {
  if (blowUpOnStart) Explode();
}

void Miner::Init(bool blowUpImmediately, int damageMax, float damageRadius) {
  blowUpOnStart = blowUpImmediately;
  damageFromCenter = damageMax;
  radius = damageRadius;
  // OnEnable may have run before the flag was set, so Init sets the blast off itself; if both do,
  // the second call returns early.
  if (blowUpImmediately) Explode();
}

// The amount of damage does not matter: one hit from anything but the mine itself is enough.
void Miner::TakeDamage(int /*damage*/, Vec2 /*force*/, GameObject* instigator, Vec3 /*hitPoint*/) {
  if (instigator == gameObject()) return;  // its own blast reaching its own body
  Explode();
}

void Miner::Explode() {
  if (exploded_) return;
  exploded_ = true;
  const Vec2 at = transform().position();
  for (const auto& fx : ExplosionFX)
    if (GameObject* templ = fx.get()) Engine::instance().instantiate(*templ, at, Quat{});
  if (canMakeDamage) {
    // Gathered first: a target hurt by the blast may blow up and change the physics world.
    std::vector<Ref<GameObject>> hit;
    for (Collider2D* c : Physics2D::OverlapCircleAll(at, radius, targetLayer)) {
      GameObject* o = c->gameObject();
      if (o == gameObject()) continue;
      // An object with two colliders in reach is found twice but listed once, so it takes 100 by
      // default, not 200.
      bool seen = false;
      for (const auto& h : hit) seen = seen || h.get() == o;
      if (!seen) hit.push_back(o);
    }
    for (const auto& h : hit) {
      GameObject* o = h.get();
      // An earlier target's reaction may have destroyed this one; its handle then reads null.
      if (!o) continue;
      if (canFreezeEnemy)
        if (auto* f = o->getComponent<ICanFreeze>()) f->Freeze(gameObject());
      // The full amount is dealt at any distance within the radius, with no push.
      if (auto* d = o->getComponent<ICanTakeDamage>())
        d->TakeDamage(damageFromCenter, {0, 0}, gameObject(), o->transform().position());
    }
  }
  SoundManager::PlaySfx(soundDestroy);
  Engine::instance().destroy(gameObject());
}
