#pragma once
// What interface widgets say to the rest of the game: pointer events for any component on a widget
// object, code listeners, and operations named in data ("when clicked, call Play on that object").
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/Fields.h"
#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/OpArg.h"

namespace host {

class Component;

struct PointerEvent {
  int pointerId = 0;  // 0 = the mouse, touches from 1 (as the input numbers them)
  Vec2 position;      // 1280x720 reference units, origin top-left, y down (the input's reference)
  Vec2 pixel;         // output pixels, origin top-left, y down
};

// Implemented by any component that wants to hear about pointers on its widget object. The
// interface module finds the topmost widget under each pointer and sends the events to the nearest
// object, from that widget up through its parents, that carries an enabled handler; every enabled
// handler on that object hears it. Touches are tracked one by one, so two fingers on two buttons
// give two independent down/up pairs, and a finger sliding from one button onto another sends
// exit to the first and enter to the second.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  // Goes to the object that got the down, wherever the pointer is when it lifts, so press/release
  // pairs always complete.
  virtual void OnPointerUp(const PointerEvent&) {}
  // Down and up on the same object.
  virtual void OnPointerClick(const PointerEvent&) {}
};

// The optional argument of an operation named in data: true/false, a whole number, a number or a
// text ("arg": false, "arg": 3, "arg": 0.5, "arg": "Play").
struct UiArg {
  OpArg::Kind kind = OpArg::Kind::None;
  float number = 0;
  std::string text;
  OpArg toOpArg() const;
};
bool readValue(const Json& j, UiArg& v, FieldContext& ctx, std::string& why);

// One operation named in data: {"target": {"object": "Path"}, "op": "Play", "arg": ...}. The target
// may be an object (every component that has the operation runs it) or one component
// ({"object": "Path", "component": "Type"}).
struct UiCall {
  Ref<Object> target;
  std::string op;
  UiArg arg;
  template <class V>
  void fields(V& v) {
    v("target", target);
    v("op", op);
    v("arg", arg);
  }
  // Runs the operation; `argOverride` replaces the data's argument when given (a slider passes its
  // value). `who` names the widget in the warning written when nothing has the operation.
  void invoke(const Component& who, const OpArg* argOverride = nullptr) const;
};
bool readValue(const Json& j, UiCall& v, FieldContext& ctx, std::string& why);

// Listeners added by code. A copied widget starts without any: they usually capture the object
// that added them, which the copy does not belong to.
template <class... Args>
class Listeners {
 public:
  using Id = int;
  Listeners() = default;
  Listeners(const Listeners&) {}
  Listeners& operator=(const Listeners&) { return *this; }

  Id add(std::function<void(Args...)> fn) {
    entries_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void remove(Id id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  // Calls each listener inside the exception barrier; a listener may add or remove listeners.
  void call(const Component& who, Args... args) {
    const size_t count = entries_.size();  // listeners added meanwhile wait for the next time
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      // A copy: the listener may remove itself while it runs.
      std::function<void(Args...)> fn = entries_[i].fn;
      Engine::guarded("interface listener", &who, [&] { fn(args...); });
    }
  }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> entries_;
  Id lastId_ = 0;
};

}  // namespace host

