#include "host/core/Object.h"

#include <vector>

namespace host {
namespace {
using Slot = Object::Slot;
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero Ref is always null
  std::vector<uint32_t> freeList;
  int64_t nextId = 1;
  int live = 0;
};
// Never destroyed: objects held by other static owners may outlive any static table.
SlotTable& table() {
  static SlotTable* t = new SlotTable;
  return *t;
}
}  // namespace

Object::Object() { acquireSlot(); }
Object::Object(const Object&) { acquireSlot(); }

void Object::acquireSlot() {
  auto& t = table();
  id_ = t.nextId++;
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Room for every slot to be freed, made now: destroying an object mid-level allocates nothing.
    if (t.freeList.capacity() < t.slots.capacity()) t.freeList.reserve(t.slots.capacity());
    s_slots = t.slots.data();
    s_slotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Object::~Object() {
  auto& t = table();
  t.slots[slot_].object = nullptr;
  ++t.slots[slot_].generation;
  if (t.slots[slot_].generation == 0) t.slots[slot_].generation = 1;
  t.freeList.push_back(slot_);
  --t.live;
}

int Object::liveCount() { return table().live; }

}  // namespace host
