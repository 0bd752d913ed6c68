#pragma once
// The tuning fields of a component with their kinds and present values, for tools that write the
// fields out for other programs (the level editor's property types). Only the kinds a map property
// can set are listed: numbers, booleans, texts, enumerations, vectors and colours; references,
// lists and nested structs are left out.
#include <string>
#include <vector>

#include "host/core/EnumNames.h"
#include "host/core/Fields.h"

namespace host {

struct FieldValue {
  enum class Kind { Bool, Int, Real, Text, Enumeration, Vec2, Vec3, Color };
  std::string name;
  Kind kind = Kind::Int;
  double number = 0;        // Bool (0 / 1), Int, Real, Enumeration
  std::string text;         // Text
  float parts[4] = {};      // Vec2 (x, y), Vec3 (x, y, z), Color (r, g, b, a)
  EnumInfo enumeration;     // Enumeration
};

class FieldValueLister {
 public:
  template <class T>
  void operator()(const char* name, T& value) { add(name, value); }
  template <class T>
  void operator()(const char* name, T& value, FieldRange range) {
    add(name, value);
    // An enumeration offers only the values its field accepts.
    if (!fields.empty() && fields.back().name == name && fields.back().kind == FieldValue::Kind::Enumeration) {
      auto& names = fields.back().enumeration.names;
      if (range.max >= 0 && static_cast<double>(names.size()) > range.max + 1)
        names.resize(static_cast<size_t>(range.max) + 1);
    }
  }
  std::vector<FieldValue> fields;

 private:
  template <class T>
  void add(const char* name, const T& value) {
    FieldValue f;
    f.name = name;
    if constexpr (std::is_same_v<T, bool>) {
      f.kind = FieldValue::Kind::Bool;
      f.number = value ? 1 : 0;
    } else if constexpr (ScopedEnum<T>) {
      f.kind = FieldValue::Kind::Enumeration;
      f.number = static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
      f.enumeration = enumInfo<T>();
    } else if constexpr (std::is_integral_v<T>) {
      f.kind = FieldValue::Kind::Int;
      f.number = static_cast<double>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      f.kind = FieldValue::Kind::Real;
      f.number = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      f.kind = FieldValue::Kind::Text;
      f.text = value;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      f.kind = FieldValue::Kind::Vec2;
      f.parts[0] = value.x, f.parts[1] = value.y;
    } else if constexpr (std::is_same_v<T, Vec3>) {
      f.kind = FieldValue::Kind::Vec3;
      f.parts[0] = value.x, f.parts[1] = value.y, f.parts[2] = value.z;
    } else if constexpr (std::is_same_v<T, Color>) {
      f.kind = FieldValue::Kind::Color;
      f.parts[0] = value.r, f.parts[1] = value.g, f.parts[2] = value.b, f.parts[3] = value.a;
    } else {
      return;  // not settable from a map property
    }
    fields.push_back(std::move(f));
  }
};

}  // namespace host
