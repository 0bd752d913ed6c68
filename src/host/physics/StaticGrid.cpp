/*
 * Keeps the grid's lists up to date as entries come and go; the header's templates then read them.
 * Adding pads the box, takes an entry and one link per covered cell from the free lists or the
 * pools' ends, and pushes each link onto its cell's list. Removing undoes this through the entry's
 * own chain of links, so no cell is searched. Ids are indices into the entry pool and are handed
 * out again after removal, last freed first.
 */
#include "host/physics/detail/StaticGrid.h"

#include <cfloat>

namespace host::physics {

namespace {
// Must be a power of two: probes wrap by masking with size - 1.
constexpr size_t kFirstTableSize = 1024;  // cells; grows by doubling at half full
}

StaticGrid::StaticGrid() : table_(kFirstTableSize, -1) {
  // Room for the characters that come to rest and leave again while a level runs.
  entries_.reserve(256);
  links_.reserve(1024);
  // As many cells as the first table takes: the 513th doubles it.
  cells_.reserve(kFirstTableSize / 2);
  // Inside out, so the first Combine gives exactly the first box.
  bounds_.lowerBound.Set(FLT_MAX, FLT_MAX);
  bounds_.upperBound.Set(-FLT_MAX, -FLT_MAX);
}

// Cells keep their indices, so links stay valid; only the table slots are worked out anew.
void StaticGrid::growTable() {
  std::vector<int32> bigger(table_.size() * 2, -1);
  const uint32_t mask = static_cast<uint32_t>(bigger.size()) - 1;
  for (size_t c = 0; c < cells_.size(); ++c) {
    uint32_t i = hash(cells_[c].x, cells_[c].y) & mask;
    while (bigger[i] >= 0) i = (i + 1) & mask;
    bigger[i] = static_cast<int32>(c);
  }
  table_.swap(bigger);
}

int32 StaticGrid::cellFor(int32 x, int32 y) {
  if (int32 c = findCell(x, y); c >= 0) return c;
  // Cells are never removed (an empty one costs a lookup, not a scan), so the table stays valid.
  if (2 * (cells_.size() + 1) > table_.size()) growTable();
  // Read after any growth, since a cell's slot depends on the table's size.
  const uint32_t mask = static_cast<uint32_t>(table_.size()) - 1;
  uint32_t i = hash(x, y) & mask;
  while (table_[i] >= 0) i = (i + 1) & mask;
  const auto c = static_cast<int32>(cells_.size());
  cells_.push_back({x, y, -1});
  table_[i] = c;
  return c;
}

int32 StaticGrid::add(const b2AABB& tight, void* userData) {
  b2AABB box;
  box.lowerBound = tight.lowerBound - b2Vec2(kPadding, kPadding);
  box.upperBound = tight.upperBound + b2Vec2(kPadding, kPadding);
  if (!box.IsValid()) return -1;
  // Padding can add cells: x from 0 to 2 becomes -0.05 to 2.05 and covers cells -1, 0 and 1.
  const int32 x0 = cellCoord(box.lowerBound.x), x1 = cellCoord(box.upperBound.x);
  const int32 y0 = cellCoord(box.lowerBound.y), y1 = cellCoord(box.upperBound.y);
  if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerEntry) return -1;

  int32 id;
  if (freeEntry_ >= 0) {
    id = freeEntry_;
    freeEntry_ = entries_[static_cast<size_t>(id)].firstLink;
  } else {
    id = static_cast<int32>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[static_cast<size_t>(id)];
  e.box = box;
  e.userData = userData;
  e.firstLink = -1;
  e.alive = true;
  ++liveEntries_;
  bounds_.Combine(box);

  for (int32 y = y0; y <= y1; ++y) {
    for (int32 x = x0; x <= x1; ++x) {
      const int32 c = cellFor(x, y);
      int32 l;
      if (freeLink_ >= 0) {
        l = freeLink_;
        freeLink_ = links_[static_cast<size_t>(l)].next;
      } else {
        l = static_cast<int32>(links_.size());
        links_.emplace_back();
      }
      // References are taken only here, because cellFor and emplace_back may move the pools.
      Link& link = links_[static_cast<size_t>(l)];
      Cell& cell = cells_[static_cast<size_t>(c)];
      link.box = box;
      link.entry = id;
      link.cell = c;
      link.prev = -1;
      link.next = cell.head;
      if (cell.head >= 0) links_[static_cast<size_t>(cell.head)].prev = l;
      cell.head = l;
      link.nextOfEntry = entries_[static_cast<size_t>(id)].firstLink;
      entries_[static_cast<size_t>(id)].firstLink = l;
    }
  }
  return id;
}

// The id must come from a successful add, as it is not range-checked. Repeating a removal does
// nothing until the id is reused.
void StaticGrid::remove(int32 id) {
  Entry& e = entries_[static_cast<size_t>(id)];
  if (!e.alive) return;
  for (int32 l = e.firstLink; l >= 0;) {
    Link& link = links_[static_cast<size_t>(l)];
    const int32 following = link.nextOfEntry;
    if (link.prev >= 0)
      links_[static_cast<size_t>(link.prev)].next = link.next;
    else
      cells_[static_cast<size_t>(link.cell)].head = link.next;
    if (link.next >= 0) links_[static_cast<size_t>(link.next)].prev = link.prev;
    link.entry = -1;
    // Overwrites the list pointer, so the neighbours must already be joined.
    link.next = freeLink_;
    freeLink_ = l;
    l = following;
  }
  e.alive = false;
  e.userData = nullptr;
  e.firstLink = freeEntry_;
  freeEntry_ = id;
  --liveEntries_;
}

}  // namespace host::physics
