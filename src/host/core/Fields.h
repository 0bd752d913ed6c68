#pragma once
// Tuning fields. Each component lists its public tuning fields once:
//   template <class V> void fields(V& v) { v("moveSpeed", moveSpeed); v("JumpEffect", JumpEffect); }
// A numeric field that would break the game outside some range names that range:
//   v("timeToJumpApex", timeToJumpApex, host::FieldRange{0.05, 5});
// The same list serves the data loader (JsonFieldReader), the re-pointing of references when an
// object tree is copied (RefRepointer) and debug views (FieldNameLister, FieldDescriber).
// Other services add value types by declaring readValue overloads for them in namespace host
// next to the type (defined in their .cpp).
//
// This header is included by every component header, so it sees only the forward declaration
// of the JSON type: the JSON library is read by the .cpp files that really parse or build JSON.
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Math.h"
#include "host/core/Object.h"

namespace host {

using Json = nlohmann::json;

// Resolves what a field value names outside plain numbers: objects inside the tree being built
// ({"object": "Child/Path"}, optionally with "component": "Type"), and templates in the resource
// registry ({"prefab": "path"} or a plain string). The data loader implements it.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Calls `assign` once the object is known (objects of the tree exist only after the whole tree
  // was built); `assign` returns false when the object is of the wrong type.
  virtual void resolveReference(const Json& value, std::function<bool(Object*)> assign) = 0;
  virtual void error(const std::string& message) = 0;
  // A value that was read but replaced by a safe one. Reported like an error unless overridden.
  virtual void warning(const std::string& message) { error(message); }
};

// The closed range a numeric field must stay in. Values outside it are clamped when read, with a
// warning; enumerations give the range of their valid values.
struct FieldRange {
  double min;
  double max;
};

// The names of a scoped enumeration's values, worked out once per type. Data may give a value by
// its name ("attackType": "RANGE") instead of its number, and a field of such an enumeration is
// kept to its named values, as if it named their range.
template <class E>
const std::vector<std::string>& enumNamesOf() {
  if constexpr (ScopedEnum<E>) {
    static const std::vector<std::string> names = enumInfo<E>().names;
    return names;
  } else {
    static const std::vector<std::string> none;
    return none;
  }
}

// The little JSON access the templates below need, defined out of line (Fields.cpp).
namespace fieldjson {
bool isNull(const Json& j);
bool isList(const Json& j);
bool isObject(const Json& j);
bool isString(const Json& j);
size_t size(const Json& j);
const Json& item(const Json& j, size_t i);
// An integer, or a number with no fraction; false for anything else.
bool integer(const Json& j, long long& out);
std::string text(const Json& j);  // the value as written, for messages
// The index of a string value among `names`; false when it is not one of them.
bool named(const Json& j, const std::vector<std::string>& names, long long& out);
std::string choices(const std::vector<std::string>& names);  // "A", "B" or "C", for messages
}  // namespace fieldjson

// ---- readValue overloads: return false with `why` set when the JSON value has the wrong type.
bool readValue(const Json& j, bool& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, int& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, float& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, double& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, std::string& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, Vec2& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, Vec3& v, FieldContext& ctx, std::string& why);
bool readValue(const Json& j, Color& v, FieldContext& ctx, std::string& why);
// `minCount` to `maxCount` numbers from a list [x, y(, z, w)], or some of them by name from an
// object {"x", "y", ...} (the others keep what `out` holds).
bool readFloats(const Json& j, float* out, int minCount, int maxCount, std::string& why);

template <class E>
  requires std::is_enum_v<E>
bool readValue(const Json& j, E& v, FieldContext&, std::string& why) {
  long long n = 0;
  if (fieldjson::integer(j, n) && n >= INT_MIN && n <= INT_MAX) {
    v = static_cast<E>(n);
    return true;
  }
  why = "expected an integer (enumeration value)";
  return false;
}
template <class T>
bool readValue(const Json& j, Ref<T>& v, FieldContext& ctx, std::string& why) {
  if (fieldjson::isNull(j)) { v.reset(); return true; }
  if (!fieldjson::isObject(j) && !fieldjson::isString(j)) {
    why = "expected a reference ({\"object\": path} or {\"prefab\": path})";
    return false;
  }
  Ref<T>* target = &v;
  ctx.resolveReference(j, [target](Object* o) {
    if (!o) { target->reset(); return true; }
    T* t = dynamic_cast<T*>(o);
    if (!t) return false;
    *target = t;
    return true;
  });
  return true;
}
template <class T>
bool readValue(const Json& j, std::vector<T>& v, FieldContext& ctx, std::string& why);
template <class T, size_t N>
bool readValue(const Json& j, std::array<T, N>& v, FieldContext& ctx, std::string& why);

// Plain structs with their own fields() list are read from a JSON object.
template <class T>
concept HasFields = requires(T& t) { t.fields(std::declval<class JsonFieldReader&>()); };

// ---- Finite values: NaN or infinity in a tuning value is never kept.
inline bool finiteValue(float f) { return std::isfinite(f); }
inline bool finiteValue(double d) { return std::isfinite(d); }
inline bool finiteValue(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool finiteValue(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finiteValue(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
template <class T>
bool finiteValue(const std::vector<T>& v);
template <class T, size_t N>
bool finiteValue(const std::array<T, N>& v);
template <class T>
bool finiteValue(const T&) { return true; }
template <class T>
bool finiteValue(const std::vector<T>& v) {
  for (const auto& item : v)
    if (!finiteValue(item)) return false;
  return true;
}
template <class T, size_t N>
bool finiteValue(const std::array<T, N>& v) {
  for (const auto& item : v)
    if (!finiteValue(item)) return false;
  return true;
}

// Types whose values can hold floating-point numbers: those are copied before reading so that a
// non-finite result can be undone.
template <class T>
struct HoldsFloats : std::bool_constant<std::is_floating_point_v<T> || std::is_same_v<T, Vec2> ||
                                        std::is_same_v<T, Vec3> || std::is_same_v<T, Color>> {};
template <class T>
struct HoldsFloats<std::vector<T>> : HoldsFloats<T> {};
template <class T, size_t N>
struct HoldsFloats<std::array<T, N>> : HoldsFloats<T> {};

// Reads the fields of one component (or nested struct) from a JSON object.
class JsonFieldReader {
 public:
  JsonFieldReader(const Json& object, FieldContext& ctx) : object_(object), ctx_(ctx) {}

  template <class T>
  void operator()(const char* name, T& value) {
    read(name, value, nullptr);
  }
  template <class T>
  void operator()(const char* name, T& value, FieldRange range) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "only numbers and enumerations have ranges");
    read(name, value, &range);
  }

  const std::vector<std::string>& matched() const { return matched_; }
  FieldContext& context() { return ctx_; }

 private:
  template <class T>
  void read(const char* name, T& value, const FieldRange* range) {
    const Json* j = take(name);
    if (!j) return;
    std::string why;
    if constexpr (HasFields<T>) {
      readNested(*j, value, name);
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      T got = value;
      if (!readValue(*j, got, ctx_, why)) return fail(name, why);
      double d = static_cast<double>(got);
      if (!std::isfinite(d) && !(range && std::isinf(d))) return keepDefault(name, *j);
      if (range && (d < range->min || d > range->max)) {
        value = static_cast<T>(d < range->min ? range->min : range->max);
        return clamped(name, *j, *range, static_cast<double>(value));
      }
      value = got;
    } else if constexpr (std::is_enum_v<T>) {
      T got = value;
      const std::vector<std::string>& names = enumNamesOf<T>();
      const FieldRange named{0, static_cast<double>(names.size()) - 1};
      if (!range && !names.empty()) range = &named;
      // The enumeration's own reading first (a number, or the words a type of its own defines);
      // then a name of its values, or a whole number, which the named range below clamps.
      if (!readValue(*j, got, ctx_, why)) {
        long long index = 0;
        if (names.empty()) return fail(name, why);
        if (fieldjson::isString(*j)) {
          if (!fieldjson::named(*j, names, index))
            return fail(name, fieldjson::text(*j) + " is none of " + fieldjson::choices(names) + " (nor a number)");
        } else if (!fieldjson::integer(*j, index)) {
          return fail(name, why);
        } else if (const double d = static_cast<double>(index); d < range->min || d > range->max) {
          // Clamped before the cast: a small enumeration cannot hold every whole number.
          value = static_cast<T>(static_cast<std::underlying_type_t<T>>(d < range->min ? range->min : range->max));
          return clamped(name, *j, *range, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
        }
        got = static_cast<T>(index);
      }
      double d = static_cast<double>(static_cast<std::underlying_type_t<T>>(got));
      if (range && (d < range->min || d > range->max)) {
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(d < range->min ? range->min : range->max));
        return clamped(name, *j, *range, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
      }
      value = got;
    } else if constexpr (HoldsFloats<T>::value) {
      T old = value;
      if (!readValue(*j, value, ctx_, why)) return fail(name, why);
      if (!finiteValue(value)) {
        value = std::move(old);
        keepDefault(name, *j);
      }
    } else {
      if (!readValue(*j, value, ctx_, why)) fail(name, why);
    }
  }

  template <class T>
  void readNested(const Json& j, T& value, const char* name) {
    if (!fieldjson::isObject(j)) return fail(name, "expected an object");
    JsonFieldReader inner(j, ctx_);
    value.fields(inner);
    reportUnknown(j, inner.matched_);
  }

  // The field's value in the object (nullptr when absent), noted as matched.
  const Json* take(const char* name);
  void fail(const char* name, const std::string& why);
  void keepDefault(const char* name, const Json& j);
  void clamped(const char* name, const Json& j, FieldRange range, double used);
  void reportUnknown(const Json& object, const std::vector<std::string>& matched);

  const Json& object_;
  FieldContext& ctx_;
  std::vector<std::string> matched_;
};

template <class T>
bool readValue(const Json& j, std::vector<T>& v, FieldContext& ctx, std::string& why) {
  if (!fieldjson::isList(j)) { why = "expected a list"; return false; }
  const size_t n = fieldjson::size(j);
  v.clear();
  v.resize(n);
  for (size_t i = 0; i < n; ++i) {
    std::string inner;
    if (!readValue(fieldjson::item(j, i), v[i], ctx, inner)) {
      why = "item " + std::to_string(i) + ": " + inner;
      return false;
    }
  }
  return true;
}
template <class T, size_t N>
bool readValue(const Json& j, std::array<T, N>& v, FieldContext& ctx, std::string& why) {
  if (!fieldjson::isList(j) || fieldjson::size(j) > N) { why = "expected a list of at most " + std::to_string(N); return false; }
  for (size_t i = 0; i < fieldjson::size(j); ++i) {
    std::string inner;
    if (!readValue(fieldjson::item(j, i), v[i], ctx, inner)) { why = "item " + std::to_string(i) + ": " + inner; return false; }
  }
  return true;
}

// Re-points references that lead into a copied tree at the copies.
class RefRepointer {
 public:
  explicit RefRepointer(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}

  template <class T>
  void operator()(const char*, T& value) { repoint(value); }
  template <class T>
  void operator()(const char*, T&, FieldRange) {}  // numbers hold no references

 private:
  template <class T>
  void repoint(Ref<T>& r) {
    T* old = r.get();
    if (!old) return;
    auto it = map_.find(static_cast<const Object*>(old));
    if (it != map_.end()) r = dynamic_cast<T*>(it->second);
  }
  template <class T>
  void repoint(std::vector<T>& v) {
    for (auto& item : v) repoint(item);
  }
  template <class T, size_t N>
  void repoint(std::array<T, N>& v) {
    for (auto& item : v) repoint(item);
  }
  template <class T>
  void repoint(T& value) {
    if constexpr (HasFields<T>) value.fields(*this);
  }
  const std::unordered_map<const Object*, Object*>& map_;
};

// Collects field names (for debug views and error messages).
class FieldNameLister {
 public:
  template <class T>
  void operator()(const char* name, T&) { names.emplace_back(name); }
  template <class T>
  void operator()(const char* name, T&, FieldRange) { names.emplace_back(name); }
  std::vector<std::string> names;
};

// Describes the fields of one component: name, numeric kind, range and current value of the
// numbers (debug views, checks).
struct FieldDescription {
  std::string name;
  // Reference: an object reference; References: a list of them.
  enum class Kind { Integer, Real, Enumeration, Reference, References, Other } kind = Kind::Other;
  bool hasRange = false;
  FieldRange range{0, 0};
  double value = 0;  // numbers and enumerations only
};
class FieldDescriber {
 public:
  template <class T>
  void operator()(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      // Named values give the range.
      if (const std::vector<std::string>& names = enumNamesOf<T>(); !names.empty()) {
        const FieldRange named{0, static_cast<double>(names.size()) - 1};
        add(name, kindOf<T>(), &named);
        fields.back().value = numberOf(value);
        return;
      }
    }
    add(name, kindOf<T>(), nullptr);
    fields.back().value = numberOf(value);
  }
  template <class T>
  void operator()(const char* name, T& value, FieldRange range) {
    add(name, kindOf<T>(), &range);
    fields.back().value = numberOf(value);
  }
  std::vector<FieldDescription> fields;

 private:
  template <class T>
  static double numberOf(const T& value) {
    if constexpr (std::is_enum_v<T>) return static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(value);
    else return 0;
  }
  template <class T>
  struct IsReference : std::false_type {};
  template <class T>
  struct IsReference<Ref<T>> : std::true_type {};
  template <class T>
  struct IsReferences : std::false_type {};
  template <class T>
  struct IsReferences<std::vector<Ref<T>>> : std::true_type {};
  template <class T>
  static FieldDescription::Kind kindOf() {
    if constexpr (IsReference<T>::value) return FieldDescription::Kind::Reference;
    else if constexpr (IsReferences<T>::value) return FieldDescription::Kind::References;
    else if constexpr (std::is_enum_v<T>) return FieldDescription::Kind::Enumeration;
    else if constexpr (std::is_same_v<T, bool>) return FieldDescription::Kind::Other;
    else if constexpr (std::is_integral_v<T>) return FieldDescription::Kind::Integer;
    else if constexpr (std::is_floating_point_v<T>) return FieldDescription::Kind::Real;
    else return FieldDescription::Kind::Other;
  }
  void add(const char* name, FieldDescription::Kind kind, const FieldRange* range) {
    FieldDescription d;
    d.name = name;
    d.kind = kind;
    if (range) { d.hasRange = true; d.range = *range; }
    fields.push_back(std::move(d));
  }
};

}  // namespace host
