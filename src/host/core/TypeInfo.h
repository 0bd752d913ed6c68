#pragma once
// What the engine knows about a component class: its name for data files, how to make and copy
// one, its tuning fields, which per-frame hooks it overrides and its named operations.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldValues.h"
#include "host/core/Fields.h"
#include "host/core/OpArg.h"

namespace host {

struct Operation {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;       // as data files write it
  std::string className;  // the C++ class, for messages
  std::unique_ptr<Component> (*create)() = nullptr;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  void (*readFields)(Component&, JsonFieldReader&) = nullptr;
  void (*repoint)(Component&, RefRepointer&) = nullptr;
  std::vector<std::string> (*fieldNames)(Component&) = nullptr;
  std::vector<FieldDescription> (*describeFields)(Component&) = nullptr;
  std::vector<FieldValue> (*listFieldValues)(Component&) = nullptr;
  bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
  std::vector<Operation> operations;

  const Operation* findOperation(std::string_view op) const {
    for (const auto& o : operations)
      if (o.name == op) return &o;
    return nullptr;
  }
};

// Builds the table of named operations: static void operations(host::OpTable<T>& t) { t("Play", &T::Play); }
template <class T>
class OpTable {
 public:
  explicit OpTable(std::vector<Operation>& out) : out_(out) {}
  void operator()(const char* name, void (T::*fn)()) {
    add(name, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  void operator()(const char* name, void (T::*fn)(float)) {
    add(name, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  void operator()(const char* name, void (T::*fn)(int)) {
    add(name, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  void operator()(const char* name, void (T::*fn)(bool)) {
    add(name, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i != 0); });
  }
  void operator()(const char* name, void (T::*fn)(std::string_view)) {
    add(name, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
  }
  void operator()(const char* name, void (T::*fn)(const OpArg&)) {
    add(name, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a); });
  }

 private:
  void add(const char* name, std::function<void(Component&, const OpArg&)> fn) {
    for (auto& o : out_)
      if (o.name == name) { o.call = std::move(fn); return; }  // a subclass replaces a base entry
    out_.push_back({name, std::move(fn)});
  }
  std::vector<Operation>& out_;
};

namespace detail {
inline std::string qualifiedTypeName(const std::type_info& t) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : t.name();
  std::free(demangled);
  return name;
}
inline std::string unqualifiedTypeName(const std::type_info& t) {
  std::string name = qualifiedTypeName(t);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

// Extension point: code that wants to add operations for every class with some trait (say, every
// class implementing a game interface) specialises nothing; it calls addOperations on the TypeInfo.
template <class T>
TypeInfo& typeInfoOf() {
  static TypeInfo info = [] {
    static_assert(std::is_base_of_v<Component, T>, "components derive from host::Component");
    TypeInfo t;
    t.name = detail::unqualifiedTypeName(typeid(T));
    t.className = detail::qualifiedTypeName(typeid(T));
    if constexpr (std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_copy_constructible_v<T>)
      t.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
    if constexpr (requires(T& x, JsonFieldReader& r) { x.fields(r); }) {
      t.readFields = [](Component& c, JsonFieldReader& r) { static_cast<T&>(c).fields(r); };
      t.repoint = [](Component& c, RefRepointer& r) { static_cast<T&>(c).fields(r); };
      t.fieldNames = [](Component& c) {
        FieldNameLister l;
        static_cast<T&>(c).fields(l);
        return l.names;
      };
      t.describeFields = [](Component& c) {
        FieldDescriber d;
        static_cast<T&>(c).fields(d);
        return d.fields;
      };
      t.listFieldValues = [](Component& c) {
        FieldValueLister l;
        static_cast<T&>(c).fields(l);
        return l.fields;
      };
    }
    // A hook counts as overridden when the member named by T is not Component's own.
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    if constexpr (requires(OpTable<T>& table) { T::operations(table); }) {
      OpTable<T> table(t.operations);
      T::operations(table);
    }
    return t;
  }();
  return info;
}

// The registry of component classes that data files may name.
class ComponentRegistry {
 public:
  // Throws std::logic_error naming both classes when another class already has `type.name`.
  static void add(TypeInfo& type);
  static const TypeInfo* find(std::string_view name);
  static std::vector<const TypeInfo*> all();
};

// Registers T under its class name, or under `dataName` where data files call it something else.
template <class T>
TypeInfo& registerComponent(const char* dataName = nullptr) {
  TypeInfo& t = typeInfoOf<T>();
  if (dataName) t.name = dataName;
  ComponentRegistry::add(t);
  return t;
}

}  // namespace host
