#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine(Co()); inside,
//   co_await host::NextFrame{};              // resume next frame
//   co_await host::WaitForSeconds{1.5f};     // scaled game time (stops while the time scale is 0)
//   co_await host::WaitForRealSeconds{1.5f}; // real time (runs while paused)
//   co_await host::WaitEndOfFrame{};         // after rendering, this frame
//   co_await host::WaitUntil{[&] { return done; }};
//   co_await OtherCo();                      // run another sequence to its end
// Coroutine frames come from a size-class pool, so starting sequences during play does not reach
// the general heap once the pool has warmed up.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace host {

class Scheduler;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Child };

// What a suspended coroutine waits for; filled in by the awaitables below.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;     // clock value for the timed waits
  long frame = 0;       // frame of suspension for NextFrame
  bool (*condition)(const void*) = nullptr;
  const void* conditionData = nullptr;
  uint64_t child = 0;   // coroutine id for Child
};

void* coroutineFrameAlloc(std::size_t size);
void coroutineFrameFree(void* p, std::size_t size);

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    uint64_t id = 0;
    bool finished = false;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // Runs at once up to its first wait, like a sequence that starts on the call.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size) { return coroutineFrameAlloc(size); }
    static void operator delete(void* p, std::size_t size) { coroutineFrameFree(p, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  // Hands the frame over (to the scheduler).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // co_await on a coroutine: it runs under the same owner and the caller waits for its end.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_{};
};

// The handle StartCoroutine returns; 0 means none.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForRealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};
// The predicate lives in the awaiter, which lives in the suspended frame: nothing is allocated.
template <class F>
struct WaitUntil {
  F predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(Coroutine::Handle h) {
    h.promise().wait = WaitState{WaitKind::Condition, 0, 0,
                                 [](const void* self) { return static_cast<const WaitUntil*>(self)->check(); },
                                 this, 0};
  }
  void await_resume() const noexcept {}
  bool check() const { return const_cast<F&>(predicate)(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace host
