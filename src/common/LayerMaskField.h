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

// Read by the engine's layer-mask reader (host/core/Project.h), so this header needs no JSON.
inline bool readValue(const host::Json& j, LayerMaskField& v, host::FieldContext&, std::string& why) {
  return host::readLayerMask(j, v.value, why);
}
