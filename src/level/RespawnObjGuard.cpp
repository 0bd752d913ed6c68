/*
 * Swaps objects for switched-off copies of themselves on a respawn. Each guard makes its copy in
 * Start and joins a static list; the relay walks that list and calls Restore, which wakes the copy
 * and destroys the current object. The woken copy then runs Start and so prepares the next
 * respawn.
 */
#include "level/RespawnObjGuard.h"

#include <algorithm>

#include "host/core/Engine.h"

using namespace host;

namespace {
constexpr size_t kReservedGuards = 64;
}

void RespawnObjGuard::Start() {
  GameObject* self = gameObject();
  const Vec3 at = transform().position();
  GameObject* copy = Engine::instance().instantiate(*self, at, Quat{}, self->parent());
  // Must follow the copying directly: a copy left on would run Start and copy itself again,
  // without end.
  copy->setActive(false);
  backup_ = copy;
  RespawnGuardRelay::Add(this);
}

void RespawnObjGuard::OnDestroy() { RespawnGuardRelay::Remove(this); }

void RespawnObjGuard::Restore() {
  // A guard that is switched on can be called both by the broadcast and by the relay; the second
  // call does nothing.
  if (restored_) return;
  restored_ = true;
  if (GameObject* copy = backup_.get()) copy->setActive(true);
  Engine::instance().destroy(gameObject());
}

void RespawnGuardRelay::Add(RespawnObjGuard* guard) {
  // The handle is static, so it reads null again once the relay has been destroyed, and the next
  // guard makes a new one.
  if (!instance_) {
    GameObject* o = Engine::instance().createObject("RespawnGuards");
    instance_ = o->addComponent<RespawnGuardRelay>();
    guards_.reserve(kReservedGuards);
  }
  std::erase_if(guards_, [](const Ref<RespawnObjGuard>& g) { return !g.get(); });
  guards_.emplace_back(guard);
}

void RespawnGuardRelay::Remove(RespawnObjGuard* guard) {
  std::erase_if(guards_, [guard](const Ref<RespawnObjGuard>& g) { return !g.get() || g.get() == guard; });
}

void RespawnGuardRelay::IOnRespawn() {
  // Restoring adds no guard at once (a backup registers when it starts), so the list holds still.
  for (size_t i = 0; i < guards_.size(); ++i)
    if (RespawnObjGuard* g = guards_[i].get()) g->Restore();
}
