#pragma once
// A checked handle on a component through one of its interfaces: reads as none once the component
// is destroyed, like host::Ref. A lower folder keeps its link to a higher folder's component this
// way, knowing only the interface.
#include <cstddef>
#include <type_traits>

#include "host/core/Component.h"

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}  // NOLINT
  // From a component whose class implements I.
  template <class C, class = std::enable_if_t<std::is_base_of_v<host::Component, C> && std::is_base_of_v<I, C>>>
  InterfaceRef(C* component) : owner_(component), iface_(component) {}  // NOLINT: as convenient as a pointer
  // From an interface a lookup found (findObjectOfType<I>, getComponent<I>); none unless a
  // component implements it.
  explicit InterfaceRef(I* found) : owner_(dynamic_cast<host::Component*>(found)) {
    if (owner_.isSet()) iface_ = found;
  }

  I* get() const { return owner_.get() ? iface_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  host::Component* component() const { return owner_.get(); }
  bool operator==(const InterfaceRef& o) const { return owner_ == o.owner_; }
  void reset() {
    owner_.reset();
    iface_ = nullptr;
  }

 private:
  host::Ref<host::Component> owner_;
  I* iface_ = nullptr;
};
