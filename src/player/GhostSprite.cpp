/*
 * Stamps fading copies of a sprite from a ring of renderers. Start creates them disabled;
 * LateUpdate first ages the copies in use, then leaves a new one when the interval has passed.
 * Ageing goes on with allowGhost off, so copies already left finish their fade. OnDestroy must
 * remove them itself, because they are not children of this object.
 */
#include "player/GhostSprite.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/Time.h"

using namespace host;

void GhostSprite::Start() {
  if (!source) source = gameObject()->getComponentInChildren<SpriteRenderer>();
  // A negative count becomes 0 and leaves the ring empty, which leaveCopy checks before its
  // modulo.
  const int n = std::clamp(copies, 0, 32);
  copies_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Loose in the scene, not under the player: a copy stays where it was left.
    GameObject* o = Engine::instance().createObject(gameObject()->name() + " ghost");
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->setEnabled(false);
    copies_.push_back({o, sprite});
  }
  sinceLast_ = interval;  // the first copy comes at once
}

void GhostSprite::OnDestroy() {
  for (Copy& c : copies_)
    if (GameObject* o = c.object.get()) Engine::instance().destroy(o);
  copies_.clear();
}

void GhostSprite::leaveCopy() {
  const SpriteRenderer* from = source.get();
  if (!from || copies_.empty()) return;
  Copy& c = copies_[next_];
  next_ = (next_ + 1) % copies_.size();
  GameObject* o = c.object.get();
  SpriteRenderer* s = c.sprite.get();
  if (!o || !s) return;
  const Transform& t = from->transform();
  o->transform().setPosition(t.position());
  // World scale, since the copy has no parent; a flipped character's negative x carries over.
  o->transform().setLocalScale(t.lossyScale());
  s->sprite.assign(from->sprite);  // keeps its buffer once it has held a picture name
  s->size = from->size;
  s->pivot = from->pivot;
  s->flipX = from->flipX;
  if (s->sortingLayer != from->sortingLayer) s->sortingLayer = from->sortingLayer;
  s->sortingOrder = from->sortingOrder - 1;  // behind the hero
  s->color = color;
  s->setEnabled(true);
  c.age = 0;
  c.shown = true;
}

void GhostSprite::LateUpdate() {
  const float dt = Time::deltaTime();
  for (Copy& c : copies_) {
    if (!c.shown) continue;
    c.age += dt;
    SpriteRenderer* s = c.sprite.get();
    if (!s) continue;
    if (c.age >= lifetime) {
      c.shown = false;
      s->setEnabled(false);
      continue;
    }
    // With the defaults, a copy aged 0.05 of its 0.2 s has alpha 0.6 * 0.75 = 0.45.
    s->color.a = color.a * (1 - c.age / std::max(lifetime, 1e-3f));
  }
  if (!allowGhost) {
    // Held full while off, so switching on leaves a copy in the next LateUpdate.
    sinceLast_ = interval;
    return;
  }
  sinceLast_ += dt;
  if (sinceLast_ >= interval) {
    sinceLast_ = 0;
    leaveCopy();
  }
}

int GhostSprite::visibleCopies() const {
  return static_cast<int>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.shown; }));
}
