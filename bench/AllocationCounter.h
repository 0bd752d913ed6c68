#pragma once
// Counts heap allocations made by the whole program, so a benchmark can report allocations per
// frame. Include in exactly one file of a benchmark program.
//
// To find where a frame allocates, set RIDGELINE_TRACE_ALLOCS=N: a benchmark that calls
// bench::traceAllocationsFromHere() at the start of its timed loop then prints the call stack of
// the next N allocations to stderr (link with -rdynamic for names; addr2line reads the rest).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
inline std::atomic<int> tracedAllocationsLeft{0};

inline void traceAllocationsFromHere() {
  if (const char* n = std::getenv("RIDGELINE_TRACE_ALLOCS")) tracedAllocationsLeft = std::atoi(n);
}

inline void printAllocationStack() {
  thread_local bool inside = false;  // the stack walker may allocate once itself
  if (inside || tracedAllocationsLeft.load(std::memory_order_relaxed) <= 0) return;
  inside = true;
  tracedAllocationsLeft.fetch_sub(1);
  void* frames[24];
  int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, 2);
  (void)!write(2, "--\n", 3);
  inside = false;
}
}  // namespace bench

// The replaced operators pair malloc with free; GCC cannot see that and would warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  bench::printAllocationStack();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
