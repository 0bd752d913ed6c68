/*
 * Connects a component to the engine: its enabled flag is kept here, while timed work goes to the
 * scheduler and the enable callbacks go through Engine. The flag counts only together with the
 * owner's state, so setEnabled and isActiveAndEnabled also look at the game object, which may be
 * null.
 */
#include "host/core/Component.h"

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Scheduler.h"

namespace host {

// The owner, type and wiring keep their defaults; Engine::copyTree sets owner and type on the copy
// afterwards.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !wiring_.destroyQueued;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // For an object that is not yet live the stored flag is enough: Engine::bringToLife reads it
  // later.
  if (!gameObject_ || !gameObject_->isLive() || !gameObject_->activeInHierarchy()) return;
  if (enabled)
    Engine::instance().componentEnabled(this);
  else
    Engine::instance().componentDisabled(this);
}

CoroutineHandle Component::startCoroutine(Coroutine co) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::warning("a timed sequence cannot start on the inactive object '" +
                 (gameObject_ ? gameObject_->path() : std::string("?")) + "'");
    return {};
  }
  return Scheduler::instance().start(this, std::move(co));
}
void Component::stopCoroutine(CoroutineHandle handle) { Scheduler::instance().stop(handle); }
void Component::stopAllCoroutines() { Scheduler::instance().stopAll(this); }

void Component::invoke(std::string_view op, float delaySeconds) {
  Scheduler::instance().invoke(this, op, delaySeconds);
}
void Component::invokeRepeating(std::string_view op, float delaySeconds, float repeatRate) {
  // A rate of zero or below becomes 0.0001, so the scheduler is handed a positive interval.
  Scheduler::instance().invoke(this, op, delaySeconds, repeatRate > 0 ? repeatRate : 0.0001f);
}
void Component::cancelInvoke(std::string_view op) { Scheduler::instance().cancelInvoke(this, op); }
bool Component::isInvoking(std::string_view op) const { return Scheduler::instance().isInvoking(this, op); }

void Component::sendMessage(std::string_view op, const OpArg& arg) const {
  if (gameObject_) gameObject_->sendMessage(op, arg);
}

bool Component::callOperation(std::string_view op, const OpArg& arg) {
  const Operation* o = type_ ? type_->findOperation(op) : nullptr;
  if (!o) return false;
  // An exception in the operation is logged, and the result is still true.
  Engine::guarded("operation", this, [&] { o->call(*this, arg); });
  return true;
}

}  // namespace host
