/*
 * Gives coroutine frames their memory and turns waits into a WaitState in the promise. The
 * awaiters only record what is waited for; resuming is left to the scheduler. Freed frames go back
 * to a list per size class and serve later frames of that class.
 */
#include "host/core/Coroutine.h"

#include <array>
#include <new>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Scheduler.h"
#include "host/core/Time.h"

namespace host {
namespace {
// Frames are recycled by size class (64-byte steps up to 4 KiB); larger frames use the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;
struct FramePool {
  std::array<std::vector<void*>, kClasses> free;
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};
FramePool& pool() {
  static FramePool p;
  return p;
}
// Rounds up: 100 bytes give class 2, a block of 128 bytes.
std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
}  // namespace

void* coroutineFrameAlloc(std::size_t size) {
  std::size_t c = classOf(size);
  if (c >= kClasses) return ::operator new(size);
  auto& list = pool().free[c];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  // The whole class size is allocated, not just the size asked for, because the block may later
  // serve a larger frame of the same class.
  return ::operator new(c * kClassBytes);
}

void coroutineFrameFree(void* p, std::size_t size) {
  std::size_t c = classOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  pool().free[c].push_back(p);
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("exception in a timed sequence: ") + e.what());
  } catch (...) {
    Log::error("unknown exception in a timed sequence");
  }
}

void Coroutine::await_suspend(std::coroutine_handle<promise_type> parent) {
  // release() empties this object, so its destructor leaves the frame to the scheduler.
  uint64_t child = Scheduler::instance().adoptChild(release());
  parent.promise().wait = WaitState{WaitKind::Child, 0, 0, nullptr, nullptr, child};
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::NextFrame, 0, Time::frameCount()};
}
void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  // Stored as a clock value: 1.5 seconds asked for at time 10 gives 11.5.
  h.promise().wait = WaitState{WaitKind::ScaledSeconds, Time::time() + seconds};
}
void WaitForRealSeconds::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::RealSeconds, Time::realtimeSinceStartup() + seconds};
}
void WaitEndOfFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::EndOfFrame, 0, Time::frameCount()};
}

}  // namespace host
