#pragma once
// A layer mask as a tuning field. Data may write it as the mask's number or, more readably, as a
// layer name or a list of layer names ("Ground", ["Ground", "Platform"]); names are looked up in
// the project's layer table when the data is read, so an unknown name is reported right there.
#include <cstdint>
#include <string>

#include "host/core/Fields.h"
#include "host/core/Project.h"

struct LayerMaskField {
  uint32_t value = 0;
  constexpr LayerMaskField() = default;
  constexpr LayerMaskField(uint32_t bits) : value(bits) {}  // NOLINT: used like the plain mask
  constexpr operator uint32_t() const { return value; }     // NOLINT
};

inline bool readValue(const host::Json& j, LayerMaskField& v, host::FieldContext&, std::string& why) {
  auto layerBit = [&why](const host::Json& name, uint32_t& bits) {
    if (!name.is_string()) {
      why = "expected layer names";
      return false;
    }
    int layer = host::Project::get().layerIndex(name.get<std::string>());
    if (layer < 0) {
      why = "no layer is named '" + name.get<std::string>() + "'";
      return false;
    }
    bits |= 1u << layer;
    return true;
  };
  if (j.is_number_unsigned() || j.is_number_integer()) {
    long long n = j.get<long long>();
    if (n < 0 || n > 0xFFFFFFFFll) {
      why = "a layer mask is a number from 0 to 4294967295";
      return false;
    }
    v.value = static_cast<uint32_t>(n);
    return true;
  }
  uint32_t bits = 0;
  if (j.is_string()) {
    if (!layerBit(j, bits)) return false;
  } else if (j.is_array()) {
    for (const auto& name : j)
      if (!layerBit(name, bits)) return false;
  } else {
    why = "expected a layer mask (a number, a layer name or a list of layer names)";
    return false;
  }
  v.value = bits;
  return true;
}
