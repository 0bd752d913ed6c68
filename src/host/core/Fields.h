#pragma once
// Tuning fields. Each component lists its public tuning fields once:
//   template <class V> void fields(V& v) { v("moveSpeed", moveSpeed); v("JumpEffect", JumpEffect); }
// The same list serves the data loader (JsonFieldReader), the re-pointing of references when an
// object tree is copied (RefRepointer) and debug views (FieldPrinter).
// Other services add value types by declaring readValue / printValue overloads for them in
// namespace host next to the type.
#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
};

namespace fields {
inline bool isNumber(const Json& j) { return j.is_number(); }
}  // namespace fields

// ---- readValue overloads: return false with `why` set when the JSON value has the wrong type.
inline bool readValue(const Json& j, bool& v, FieldContext&, std::string& why) {
  if (j.is_boolean()) { v = j.get<bool>(); return true; }
  if (j.is_number_integer()) { v = j.get<int>() != 0; return true; }
  why = "expected a boolean";
  return false;
}
inline bool readValue(const Json& j, int& v, FieldContext&, std::string& why) {
  if (j.is_number_integer()) { v = j.get<int>(); return true; }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (d == static_cast<double>(static_cast<int>(d))) { v = static_cast<int>(d); return true; }
  }
  if (j.is_boolean()) { v = j.get<bool>() ? 1 : 0; return true; }
  why = "expected an integer";
  return false;
}
inline bool readValue(const Json& j, float& v, FieldContext&, std::string& why) {
  if (j.is_number()) { v = j.get<float>(); return true; }
  why = "expected a number";
  return false;
}
inline bool readValue(const Json& j, double& v, FieldContext&, std::string& why) {
  if (j.is_number()) { v = j.get<double>(); return true; }
  why = "expected a number";
  return false;
}
inline bool readValue(const Json& j, std::string& v, FieldContext&, std::string& why) {
  if (j.is_string()) { v = j.get<std::string>(); return true; }
  why = "expected a text";
  return false;
}
inline bool readFloats(const Json& j, float* out, int minCount, int maxCount, std::string& why) {
  if (j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= maxCount) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) { why = "expected numbers"; return false; }
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    int found = 0;
    for (int i = 0; i < maxCount; ++i) {
      auto it = j.find(names[i]);
      if (it != j.end()) {
        if (!it->is_number()) { why = "expected numbers"; return false; }
        out[i] = it->get<float>();
        ++found;
      }
    }
    if (found >= minCount && found == static_cast<int>(j.size())) return true;
  }
  why = "expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
  return false;
}
inline bool readValue(const Json& j, Vec2& v, FieldContext&, std::string& why) {
  float f[2] = {v.x, v.y};
  if (!readFloats(j, f, 2, 2, why)) return false;
  v = {f[0], f[1]};
  return true;
}
inline bool readValue(const Json& j, Vec3& v, FieldContext&, std::string& why) {
  float f[3] = {v.x, v.y, 0};
  if (!readFloats(j, f, 2, 3, why)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
inline bool readValue(const Json& j, Color& v, FieldContext&, std::string& why) {
  if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      unsigned long bits = std::stoul(s.substr(1), nullptr, 16);
      if (s.size() == 7) bits = (bits << 8) | 0xff;
      v = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
           (bits & 0xff) / 255.0f};
      return true;
    }
    why = "expected a colour like #rrggbb";
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) { why = "expected numbers"; return false; }
      f[i] = j[i].get<float>();
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  why = "expected a colour ([r, g, b, a] or #rrggbb)";
  return false;
}
template <class E>
  requires std::is_enum_v<E>
bool readValue(const Json& j, E& v, FieldContext&, std::string& why) {
  if (j.is_number_integer()) { v = static_cast<E>(j.get<int>()); return true; }
  why = "expected an integer (enumeration value)";
  return false;
}
template <class T>
bool readValue(const Json& j, Ref<T>& v, FieldContext& ctx, std::string& why) {
  if (j.is_null()) { v.reset(); return true; }
  if (!j.is_object() && !j.is_string()) { why = "expected a reference ({\"object\": path} or {\"prefab\": path})"; return false; }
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
bool readValue(const Json& j, std::vector<T>& v, FieldContext& ctx, std::string& why) {
  if (!j.is_array()) { why = "expected a list"; return false; }
  v.clear();
  v.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    std::string inner;
    if (!readValue(j[i], v[i], ctx, inner)) {
      why = "item " + std::to_string(i) + ": " + inner;
      return false;
    }
  }
  return true;
}
template <class T, size_t N>
bool readValue(const Json& j, std::array<T, N>& v, FieldContext& ctx, std::string& why) {
  if (!j.is_array() || j.size() > N) { why = "expected a list of at most " + std::to_string(N); return false; }
  for (size_t i = 0; i < j.size(); ++i) {
    std::string inner;
    if (!readValue(j[i], v[i], ctx, inner)) { why = "item " + std::to_string(i) + ": " + inner; return false; }
  }
  return true;
}
// Plain structs with their own fields() list are read from a JSON object.
template <class T>
concept HasFields = requires(T& t) { t.fields(std::declval<class JsonFieldReader&>()); };

// Reads the fields of one component (or nested struct) from a JSON object.
class JsonFieldReader {
 public:
  JsonFieldReader(const Json& object, FieldContext& ctx) : object_(object), ctx_(ctx) {}

  template <class T>
  void operator()(const char* name, T& value) {
    auto it = object_.find(name);
    if (it == object_.end()) return;
    matched_.push_back(name);
    std::string why;
    if (!read(*it, value, why)) ctx_.error(std::string("field '") + name + "': " + why);
  }

  const std::vector<std::string>& matched() const { return matched_; }

 private:
  template <class T>
  bool read(const Json& j, T& value, std::string& why) {
    if constexpr (HasFields<T>) {
      if (!j.is_object()) { why = "expected an object"; return false; }
      JsonFieldReader inner(j, ctx_);
      value.fields(inner);
      for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(inner.matched_.begin(), inner.matched_.end(), it.key()) == inner.matched_.end())
          ctx_.error("unknown field '" + it.key() + "'");
      return true;
    } else {
      return readValue(j, value, ctx_, why);
    }
  }

  const Json& object_;
  FieldContext& ctx_;
  std::vector<std::string> matched_;
};

// Re-points references that lead into a copied tree at the copies.
class RefRepointer {
 public:
  explicit RefRepointer(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}

  template <class T>
  void operator()(const char*, T& value) { repoint(value); }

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
    if constexpr (requires { value.fields(*this); }) value.fields(*this);
  }
  const std::unordered_map<const Object*, Object*>& map_;
};

// Collects field names (for debug views and error messages).
class FieldNameLister {
 public:
  template <class T>
  void operator()(const char* name, T&) { names.emplace_back(name); }
  std::vector<std::string> names;
};

}  // namespace host
