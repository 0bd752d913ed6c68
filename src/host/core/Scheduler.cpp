/*
 * Keeps the coroutines and delayed calls of components and advances them once per frame. A
 * coroutine runs at once when it is started or adopted; after that a frame pass resumes it when
 * ready() finds its wait over. Ended entries are only marked during a pass and compact() removes
 * them at its end, so the indexes held by the passes and by resumeEntry() stay valid. running_ is
 * the stack of coroutines being resumed, which tells destroyEntry() what it must not free yet.
 */
#include "host/core/Scheduler.h"

#include <algorithm>

#include "host/core/Component.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace host {

Scheduler& Scheduler::instance() {
  static Scheduler s;
  return s;
}

CoroutineHandle Scheduler::start(Component* owner, Coroutine&& co) {
  if (!co.valid()) return {};
  if (entries_.capacity() == 0) entries_.reserve(256);
  // From here the entry owns the coroutine frame, and destroyEntry(), resumeEntry() or clear() has
  // to destroy it.
  Coroutine::Handle h = co.release();
  uint64_t id = nextId_++;
  h.promise().id = id;
  entries_.push_back({h, owner, owner, id, false});
  // It runs at once up to its first wait.
  resumeEntry(entries_.size() - 1);
  return {id};
}

// The child takes over the owner of the coroutine that is running now, so stopAll() for that owner
// ends both of them.
uint64_t Scheduler::adoptChild(Coroutine::Handle child) {
  Coroutine::Handle parent = current();
  Ref<Component> owner;
  const Component* key = nullptr;
  for (const Entry& e : entries_)
    if (e.handle == parent) {
      owner = e.owner;
      key = e.ownerKey;
      break;
    }
  uint64_t id = nextId_++;
  child.promise().id = id;
  entries_.push_back({child, owner, key, id, false});
  resumeEntry(entries_.size() - 1);
  return id;
}

Scheduler::Entry* Scheduler::find(uint64_t id) {
  for (Entry& e : entries_)
    if (e.id == id && !e.stopped) return &e;
  return nullptr;
}
const Scheduler::Entry* Scheduler::find(uint64_t id) const {
  for (const Entry& e : entries_)
    if (e.id == id && !e.stopped) return &e;
  return nullptr;
}

void Scheduler::destroyEntry(Entry& e) {
  // Marked before the check of running_, so that a coroutine which stops itself is freed by
  // resumeEntry() once its resume returns.
  e.stopped = true;
  needsCompact_ = true;
  if (!e.handle) return;
  // A frame that is running right now is destroyed when it next suspends.
  if (std::find(running_.begin(), running_.end(), e.handle) != running_.end()) return;
  e.handle.destroy();
  e.handle = {};
}

void Scheduler::stop(CoroutineHandle handle) {
  if (Entry* e = find(handle.id)) destroyEntry(*e);
}

void Scheduler::stopAll(const Component* owner) {
  for (Entry& e : entries_)
    if (e.ownerKey == owner && !e.stopped) destroyEntry(e);
}

bool Scheduler::isRunning(CoroutineHandle handle) const { return find(handle.id) != nullptr; }

int Scheduler::runningCount(const Component* owner) const {
  int n = 0;
  for (const Entry& e : entries_)
    if (e.ownerKey == owner && !e.stopped) ++n;
  return n;
}

bool Scheduler::ready(const Entry& e, bool endOfFrame) const {
  const WaitState& w = e.handle.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::None: return true;
    // Strictly later: with w.frame at 10 the wait is over from frame 11 on.
    case WaitKind::NextFrame: return Time::frameCount() > w.frame;
    case WaitKind::ScaledSeconds: return Time::time() >= w.until;
    case WaitKind::RealSeconds: return Time::realtimeSinceStartup() >= w.until;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Condition: return w.condition(w.conditionData);
    // A finished or stopped child is no longer found. A parent's entry stands before its child's,
    // so when the child finishes during a frame pass the parent goes on in the next one.
    case WaitKind::Child: return find(w.child) == nullptr;
  }
  return false;
}

void Scheduler::resumeEntry(size_t index) {
  Coroutine::Handle h = entries_[index].handle;
  const Component* owner = entries_[index].ownerKey;
  // The old wait is cleared before the resume, because the coroutine may set its next wait while
  // it runs.
  h.promise().wait = WaitState{};
  running_.push_back(h);
  try {
    h.resume();
  } catch (const std::exception& e) {
    Log::error(std::string("exception in a timed sequence: ") + e.what());
  }
  running_.pop_back();
  (void)owner;
  // `entries_` may have grown during the resume: look the entry up again by index.
  Entry& e = entries_[index];
  // An entry stopped during its own resume still holds its frame, since destroyEntry() had to
  // leave it; it is freed here.
  if (e.stopped || h.promise().finished) {
    e.stopped = true;
    needsCompact_ = true;
    if (e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void Scheduler::resumeFrame() {
  // The count is taken first, so coroutines added during the pass, which have already run to their
  // first wait, are not resumed again in it.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    if (!e.owner) {  // owner destroyed
      destroyEntry(e);
      continue;
    }
    if (ready(e, false)) resumeEntry(i);
  }
  // Delayed calls.
  const double now = Time::time();
  inInvokePass_ = true;
  const size_t invCount = invocations_.size();
  for (size_t i = 0; i < invCount; ++i) {
    Invocation& inv = invocations_[i];
    if (inv.cancelled) continue;
    Component* c = inv.owner.get();
    if (!c) {
      inv.cancelled = true;
      continue;
    }
    if (now + 1e-9 < inv.due) continue;
    // The next due time builds on the old one, not on the current time, so late frames cause no
    // drift: due 1.0 with repeat 0.5, called at 1.02, is next due at 1.5. A call that has fallen
    // behind catches up by one call per pass.
    if (inv.repeat > 0)
      inv.due += inv.repeat;
    else
      inv.cancelled = true;
    // Copy: the call may add invocations and move the vector.
    std::string op = inv.op;
    if (!c->callOperation(op))
      Log::warning("delayed call '" + op + "' has no receiver on " + c->type().name);
  }
  inInvokePass_ = false;
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                    [](const Invocation& v) { return v.cancelled; }),
                     invocations_.end());
  compact();
}

void Scheduler::resumeEndOfFrame() {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || !e.handle) continue;
    if (!e.owner) {
      destroyEntry(e);
      continue;
    }
    if (ready(e, true)) resumeEntry(i);
  }
  compact();
}

void Scheduler::compact() {
  // While any coroutine is running, resumeEntry() still needs its index, so nothing may be moved.
  if (!needsCompact_ || !running_.empty()) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.stopped && !e.handle; }),
                 entries_.end());
  needsCompact_ = false;
}

void Scheduler::invoke(Component* owner, std::string_view op, float delaySeconds, float repeatRate) {
  if (invocations_.capacity() == 0) invocations_.reserve(128);
  // A negative delay counts as 0. Even then the call waits for a frame pass, and for the following
  // one if it is added during the pass over the calls.
  invocations_.push_back({owner, owner, std::string(op), Time::time() + std::max(0.0f, delaySeconds), repeatRate, false});
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view op) {
  for (Invocation& inv : invocations_)
    if (inv.ownerKey == owner && (op.empty() || inv.op == op)) inv.cancelled = true;
  // Inside the pass over the calls the entry is only marked, because erasing would shift the
  // indexes; resumeFrame() erases it afterwards.
  if (!inInvokePass_)
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& v) { return v.cancelled; }),
                       invocations_.end());
}

bool Scheduler::isInvoking(const Component* owner, std::string_view op) const {
  for (const Invocation& inv : invocations_)
    if (!inv.cancelled && inv.ownerKey == owner && (op.empty() || inv.op == op) && inv.owner) return true;
  return false;
}

void Scheduler::clear() {
  // nextId_ is not reset, so handles from before the clear match no later coroutine.
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
  invocations_.clear();
  running_.clear();
  needsCompact_ = false;
}

}  // namespace host
