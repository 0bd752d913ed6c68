#pragma once
// Runs the timed sequences (coroutines) and the delayed calls of components, once per frame.
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Coroutine.h"
#include "host/core/Object.h"

namespace host {

class Component;

class Scheduler {
 public:
  static Scheduler& instance();

  CoroutineHandle start(Component* owner, Coroutine&& co);
  void stop(CoroutineHandle handle);
  void stopAll(const Component* owner);
  bool isRunning(CoroutineHandle handle) const;
  int runningCount(const Component* owner) const;

  // Delayed calls of a named operation; repeatRate > 0 repeats.
  void invoke(Component* owner, std::string_view op, float delaySeconds, float repeatRate = -1);
  void cancelInvoke(const Component* owner, std::string_view op);  // empty op: all of the owner's
  bool isInvoking(const Component* owner, std::string_view op) const;  // empty op: any

  // Frame phases, called by the engine.
  void resumeFrame();       // after Update: waits on frames, seconds and conditions; delayed calls
  void resumeEndOfFrame();  // after rendering
  void clear();             // drops everything (scene reset in tests)

  // Internal: used by the awaiters.
  uint64_t adoptChild(Coroutine::Handle child);
  Coroutine::Handle current() const { return running_.empty() ? Coroutine::Handle{} : running_.back(); }

 private:
  struct Entry {
    Coroutine::Handle handle;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // for lookups without touching a possibly dead owner
    uint64_t id = 0;
    bool stopped = false;
  };
  struct Invocation {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string op;
    double due = 0;
    float repeat = -1;
    bool cancelled = false;
  };

  bool ready(const Entry& e, bool endOfFrame) const;
  void resumeEntry(size_t index);
  void destroyEntry(Entry& e);
  void compact();
  Entry* find(uint64_t id);
  const Entry* find(uint64_t id) const;

  std::vector<Entry> entries_;
  std::vector<Invocation> invocations_;
  std::vector<Coroutine::Handle> running_;
  uint64_t nextId_ = 1;
  bool needsCompact_ = false;
  bool inInvokePass_ = false;
};

}  // namespace host
