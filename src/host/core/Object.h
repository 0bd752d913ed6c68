#pragma once
// Every engine object (game object or component) has an instance id and a slot in the live-object
// table, so that references can be checked: a reference to a destroyed object reads as none.
#include <cstdint>
#include <string>
#include <type_traits>

namespace host {

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with its own id
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // Unique per object for the whole run; also the identity of a template.
  int64_t instanceId() const { return id_; }
  uint32_t slotIndex() const { return slot_; }
  uint32_t slotGeneration() const { return generation_; }

  // The live object in a slot, or nullptr once it was destroyed (generation moved on). Inline:
  // every Ref read and every physics hit goes through it.
  static Object* lookup(uint32_t slot, uint32_t generation) {
    if (slot >= s_slotCount) return nullptr;
    const Slot& s = s_slots[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  static int liveCount();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

 private:
  // The table's slots as they are now (they move when the table grows).
  static inline const Slot* s_slots = nullptr;
  static inline uint32_t s_slotCount = 0;
  void acquireSlot();
  int64_t id_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A checked reference: holds the slot and generation, never a raw pointer that could dangle.
// Reads as null once the object is destroyed. T is Object or a class derived from it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) {        // NOLINT: as convenient as a pointer
    if (object) {
      slot_ = object->slotIndex();
      generation_ = object->slotGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : slot_(other.rawSlot()), generation_(other.rawGeneration()) {}  // NOLINT

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::lookup(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { slot_ = 0; generation_ = 0; }
  bool isSet() const { return generation_ != 0; }  // set once, whether or not still alive

  uint32_t rawSlot() const { return slot_; }
  uint32_t rawGeneration() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 = never set
};

}  // namespace host
