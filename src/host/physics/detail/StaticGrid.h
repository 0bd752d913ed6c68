#pragma once
// Private to src/host/physics: a uniform grid for the fixtures that stay put (a level's ground,
// walls and props), beside the per-layer trees that keep everything that moves. A tree answers a
// short ray in steps that grow with the log of its size, so every character's ground rays would
// cost more on a longer level; the grid answers from the one or two cells a short ray crosses,
// whatever the level's size.
//
// An entry (a fixture's box, padded a little) is listed in every cell its box overlaps. A box over
// more than kMaxCellsPerEntry cells is refused: the caller keeps such a fixture in its tree. Cells
// are found by hashing their coordinates; the lists are intrusive, in pools that only grow, so
// adding and removing entries allocates nothing once the pools have grown.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace host::physics {

class StaticGrid {
 public:
  static constexpr float kCellSize = 2.0f;  // units: a few tiles, longer than most probes
  static constexpr int kMaxCellsPerEntry = 256;  // a 30 x 30 unit box; a level-wide one stays out
  // Every box is grown by this much (units) so that a hit on its very edge is never lost to the
  // rounding of the cell walk.
  static constexpr float kPadding = 0.05f;
  // A query box over more cells than this is answered by a scan of all entries instead.
  static constexpr int kMaxQueryCells = 256;

  StaticGrid();

  // The new entry's id, or -1 when the box is too large (or not finite) for the grid.
  int32 add(const b2AABB& box, void* userData);
  void remove(int32 id);
  void* userData(int32 id) const { return entries_[static_cast<size_t>(id)].userData; }
  int entryCount() const { return liveEntries_; }

  // As b2DynamicTree::RayCast: callback->RayCastCallback(input, id) for each entry whose box the
  // segment crosses, at most once each; its answer 0 ends the cast, a positive one shortens it to
  // that fraction, a negative one leaves it.
  template <class T>
  void rayCast(T* callback, const b2RayCastInput& input) const;
  // As b2DynamicTree::Query: callback->QueryCallback(id) once for each entry whose box overlaps
  // `box`, until it answers false.
  template <class T>
  void query(T* callback, const b2AABB& box) const;

 private:
  struct Entry {
    b2AABB box;
    void* userData = nullptr;
    int32 firstLink = -1;  // its links, chained through Link::nextOfEntry; next free entry when dead
    mutable uint32_t stamp = 0;
    bool alive = false;
  };
  // An entry's place in one cell's list. The box is copied here so a cell is scanned without
  // visiting the entries.
  struct Link {
    b2AABB box;
    int32 entry = -1;
    int32 cell = -1;
    int32 prev = -1, next = -1;  // in the cell's list; next free link when unused
    int32 nextOfEntry = -1;
  };
  struct Cell {
    int32 x = 0, y = 0;
    int32 head = -1;
  };

  static int32 cellCoord(float v) { return static_cast<int32>(std::floor(v / kCellSize)); }
  static uint32_t hash(int32 x, int32 y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ (static_cast<uint32_t>(y) + 0x7F4A7C15u) * 0x85EBCA77u;
    return h ^ (h >> 15);
  }
  int32 findCell(int32 x, int32 y) const;
  int32 cellFor(int32 x, int32 y);  // made when missing
  void growTable();
  uint32_t nextStamp() const;

  template <class Visit>
  bool visitCell(int32 x, int32 y, Visit&& visit) const;

  std::vector<Entry> entries_;
  std::vector<Link> links_;
  std::vector<Cell> cells_;
  std::vector<int32> table_;  // open addressing: cell index or -1; size a power of two
  int32 freeEntry_ = -1, freeLink_ = -1;
  int liveEntries_ = 0;
  b2AABB bounds_;  // of every box ever added: queries are clipped to it
  mutable uint32_t stamp_ = 0;
};

// ---- queries ----

inline int32 StaticGrid::findCell(int32 x, int32 y) const {
  const uint32_t mask = static_cast<uint32_t>(table_.size()) - 1;
  for (uint32_t i = hash(x, y) & mask;; i = (i + 1) & mask) {
    const int32 c = table_[i];
    if (c < 0) return -1;
    if (cells_[static_cast<size_t>(c)].x == x && cells_[static_cast<size_t>(c)].y == y) return c;
  }
}

inline uint32_t StaticGrid::nextStamp() const {
  if (++stamp_ == 0) {
    for (const Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

// Calls visit(link) for each link of the cell; answers false when visit asked to stop.
template <class Visit>
bool StaticGrid::visitCell(int32 x, int32 y, Visit&& visit) const {
  const int32 c = findCell(x, y);
  if (c < 0) return true;
  for (int32 l = cells_[static_cast<size_t>(c)].head; l >= 0; l = links_[static_cast<size_t>(l)].next) {
    if (!visit(links_[static_cast<size_t>(l)])) return false;
  }
  return true;
}

template <class T>
void StaticGrid::rayCast(T* callback, const b2RayCastInput& input) const {
  if (liveEntries_ == 0) return;
  const b2Vec2 p1 = input.p1;
  const b2Vec2 d = input.p2 - input.p1;
  float maxFraction = input.maxFraction;

  // Fractions along the segment where it crosses a box's walls, or all of it for an axis the
  // segment runs along while inside the box's extent. The boxes are padded, so the rounding of
  // the inverses never loses a hit.
  const bool movesX = d.x != 0, movesY = d.y != 0;
  const float invX = movesX ? 1 / d.x : 0, invY = movesY ? 1 / d.y : 0;
  // One axis: narrows [lo, hi] to where the segment is between the walls low and high.
  auto slab = [](bool moves, float start, float inv, float low, float high, float& lo, float& hi) {
    if (!moves) return start >= low && start <= high;
    float a = (low - start) * inv, b = (high - start) * inv;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return true;
  };
  auto crossing = [&](const b2AABB& box, float& lo, float& hi) {
    return slab(movesX, p1.x, invX, box.lowerBound.x, box.upperBound.x, lo, hi) &&
           slab(movesY, p1.y, invY, box.lowerBound.y, box.upperBound.y, lo, hi) && lo <= hi;
  };

  // The part of the segment inside the grid's bounds: [t0, t1].
  float t0 = 0, t1 = maxFraction;
  if (!crossing(bounds_, t0, t1)) return;

  const uint32_t stamp = nextStamp();
  b2RayCastInput sub = input;
  // Tests the entries listed in one cell; false once the callback ended the cast.
  auto visitLink = [&](const Link& link) {
    float lo = 0, hi = maxFraction;
    if (!crossing(link.box, lo, hi)) return true;
    const Entry& e = entries_[static_cast<size_t>(link.entry)];
    if (e.stamp == stamp) return true;
    e.stamp = stamp;
    sub.maxFraction = maxFraction;
    const float value = callback->RayCastCallback(sub, link.entry);
    if (value == 0) return false;
    if (value > 0) maxFraction = value;
    return true;
  };

  const b2Vec2 a = p1 + t0 * d, b = p1 + t1 * d;
  const int32 x0 = cellCoord(std::min(a.x, b.x)), x1 = cellCoord(std::max(a.x, b.x));
  const int32 y0 = cellCoord(std::min(a.y, b.y)), y1 = cellCoord(std::max(a.y, b.y));
  if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) <= 4) {
    // A short ray (or any axis-aligned one within four cells): every cell its box covers.
    for (int32 y = y0; y <= y1; ++y)
      for (int32 x = x0; x <= x1; ++x)
        if (!visitCell(x, y, visitLink)) return;
    return;
  }

  // A longer one: the cells it crosses, in order, until past its end or the nearest hit so far.
  int32 x = cellCoord(a.x), y = cellCoord(a.y);
  const int32 stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
  const int32 stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
  auto firstWall = [&](int32 cell, int32 step, float p, float v) {
    if (step == 0) return INFINITY;
    const float wall = static_cast<float>(step > 0 ? cell + 1 : cell) * kCellSize;
    return (wall - p) / v;
  };
  float nextX = firstWall(x, stepX, p1.x, d.x), nextY = firstWall(y, stepY, p1.y, d.y);
  const float deltaX = stepX != 0 ? kCellSize / std::fabs(d.x) : INFINITY;
  const float deltaY = stepY != 0 ? kCellSize / std::fabs(d.y) : INFINITY;
  const int32 lastX = cellCoord(b.x), lastY = cellCoord(b.y);
  for (;;) {
    if (!visitCell(x, y, visitLink)) return;
    if (x == lastX && y == lastY) return;
    const float next = std::min(nextX, nextY);
    if (next > std::min(maxFraction, t1)) return;
    if (nextX < nextY) {
      x += stepX;
      nextX += deltaX;
    } else {
      y += stepY;
      nextY += deltaY;
    }
  }
}

template <class T>
void StaticGrid::query(T* callback, const b2AABB& box) const {
  if (liveEntries_ == 0 || !b2TestOverlap(box, bounds_)) return;
  const uint32_t stamp = nextStamp();
  b2AABB clipped;
  clipped.lowerBound = b2Max(box.lowerBound, bounds_.lowerBound);
  clipped.upperBound = b2Min(box.upperBound, bounds_.upperBound);
  const int32 x0 = cellCoord(clipped.lowerBound.x), x1 = cellCoord(clipped.upperBound.x);
  const int32 y0 = cellCoord(clipped.lowerBound.y), y1 = cellCoord(clipped.upperBound.y);
  if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxQueryCells) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.alive && b2TestOverlap(e.box, box) && !callback->QueryCallback(static_cast<int32>(i))) return;
    }
    return;
  }
  auto visitLink = [&](const Link& link) {
    if (!b2TestOverlap(link.box, box)) return true;
    const Entry& e = entries_[static_cast<size_t>(link.entry)];
    if (e.stamp == stamp) return true;
    e.stamp = stamp;
    return callback->QueryCallback(link.entry);
  };
  for (int32 y = y0; y <= y1; ++y)
    for (int32 x = x0; x <= x1; ++x)
      if (!visitCell(x, y, visitLink)) return;
}

}  // namespace host::physics
