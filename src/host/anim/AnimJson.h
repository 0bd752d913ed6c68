#pragma once
// Small readers shared by the clip and controller loaders: each reads one optional field, reports a
// wrong type through the load log (naming the field) and leaves the caller's default in place.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/anim/AnimationClip.h"
#include "host/core/Math.h"

namespace host::animjson {

using Json = nlohmann::json;

inline const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Numbers beyond this are refused rather than converted: they can only be typing mistakes, and
// converting them would overflow a float.
constexpr double kLargestValue = 1e9;

// A JSON number as a float, or false when it is too large to mean anything.
inline bool toFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!(d >= -kLargestValue && d <= kLargestValue)) return false;
  out = static_cast<float>(d);
  return true;
}

inline std::string fieldError(const char* key, std::string_view expected) {
  std::string text = "field '";
  text += key;
  text += "' must be ";
  text += expected;
  return text;
}

// Each returns true when the field is present and of the right type (and then writes `out`).
inline bool readFloat(const Json& object, const char* key, float& out, AnimLoadLog& log, std::string_view where) {
  const Json* v = member(object, key);
  if (!v) return false;
  if (!v->is_number()) {
    log.error(where, fieldError(key, "a number"));
    return false;
  }
  if (!toFloat(*v, out)) {
    log.error(where, fieldError(key, "a number of reasonable size"));
    return false;
  }
  return true;
}

inline bool readInt(const Json& object, const char* key, int& out, AnimLoadLog& log, std::string_view where) {
  const Json* v = member(object, key);
  if (!v) return false;
  if (!v->is_number_integer()) {
    log.error(where, fieldError(key, "a whole number"));
    return false;
  }
  if (v->is_number_unsigned() ? v->get<std::uint64_t>() > 1000000000u
                              : (v->get<std::int64_t>() > 1000000000 || v->get<std::int64_t>() < -1000000000)) {
    log.error(where, fieldError(key, "a whole number of reasonable size"));
    return false;
  }
  out = static_cast<int>(v->get<std::int64_t>());
  return true;
}

inline bool readBool(const Json& object, const char* key, bool& out, AnimLoadLog& log, std::string_view where) {
  const Json* v = member(object, key);
  if (!v) return false;
  if (!v->is_boolean()) {
    log.error(where, fieldError(key, "true or false"));
    return false;
  }
  out = v->get<bool>();
  return true;
}

inline bool readString(const Json& object, const char* key, std::string& out, AnimLoadLog& log,
                       std::string_view where) {
  const Json* v = member(object, key);
  if (!v) return false;
  if (!v->is_string()) {
    log.error(where, fieldError(key, "a text"));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// [x, y]; a single number means the same value on both axes when `allowUniform` is set (scales).
inline bool readVec2(const Json& object, const char* key, Vec2& out, AnimLoadLog& log, std::string_view where,
                     bool allowUniform = false) {
  const Json* v = member(object, key);
  if (!v) return false;
  float x = 0, y = 0;
  if (allowUniform && toFloat(*v, x)) {
    out = {x, x};
    return true;
  }
  if (!v->is_array() || v->size() != 2 || !toFloat((*v)[0], x) || !toFloat((*v)[1], y)) {
    log.error(where, fieldError(key, allowUniform ? "[x, y] or a number" : "[x, y]"));
    return false;
  }
  out = {x, y};
  return true;
}

// Misspelt field names would otherwise be ignored without a word, which is the hardest kind of
// data mistake to find.
inline void reportUnknownFields(const Json& object, std::initializer_list<std::string_view> known, AnimLoadLog& log,
                                std::string_view where) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || k == it.key();
    if (!found) log.error(where, "unknown field '" + it.key() + "'");
  }
}

}  // namespace host::animjson
