#pragma once
// Sequences made ahead of need and dropped unrun, to fill the coroutine pool before play asks for
// it. Every object of a level starts before any of them steps, so a component that keeps one of
// each of its sequences from its start to its first step leaves a frame per copy of itself in the
// pool: the first detections, stuns and fades of play reuse those instead of reaching the heap.
#include <array>
#include <cstddef>
#include <utility>

#include "host/core/Coroutine.h"

class SpareSequences {
 public:
  SpareSequences() = default;
  // A copy (a prefab instantiated) starts with none: they belong to the component that made them.
  SpareSequences(const SpareSequences&) {}
  SpareSequences& operator=(const SpareSequences&) { return *this; }

  void keep(host::Coroutine co) {
    if (count_ < held_.size()) held_[count_++] = std::move(co);
  }
  // Hands the frames back to the pool, their sequences never run.
  void drop() {
    while (count_ > 0) held_[--count_] = host::Coroutine{};
  }

 private:
  std::array<host::Coroutine, 6> held_;
  std::size_t count_ = 0;
};
