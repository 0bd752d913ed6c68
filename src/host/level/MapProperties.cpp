/*
 * Stores custom properties in file order and answers typed lookups by name. Below kIndexFrom
 * entries a lookup scans the list; from there on it goes through a name-to-position index that
 * set() builds once and then keeps in step. The typed getters all go through find(), check the
 * stored type before touching the variant, and return the caller's fallback on a mismatch.
 */
#include "host/level/MapProperties.h"

#include <algorithm>

namespace host {

const char* propertyTypeName(PropertyType type) {
  switch (type) {
    case PropertyType::String: return "string";
    case PropertyType::Int: return "int";
    case PropertyType::Float: return "float";
    case PropertyType::Bool: return "bool";
    case PropertyType::Color: return "color";
    case PropertyType::File: return "file";
    case PropertyType::Object: return "object";
  }
  return "?";
}

void Properties::set(Property property) {
  if (items_.size() < kIndexFrom) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Property& p) { return p.name == property.name; });
    if (it != items_.end()) {
      *it = std::move(property);
      return;
    }
    items_.push_back(std::move(property));
    // The 16th property is still added by the scanning branch, so this is the one moment when the
    // earlier names enter the index. Positions stay valid because items are replaced in place and
    // never removed.
    if (items_.size() == kIndexFrom)
      for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].name, i);
    return;
  }
  // The current size is the position a new item will get, so it must be taken before the
  // push_back. The key is copied from the name, which leaves the property whole for the move
  // below.
  auto [it, added] = index_.try_emplace(property.name, items_.size());
  if (added) items_.push_back(std::move(property));
  else items_[it->second] = std::move(property);
}

const Property* Properties::indexed(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it != index_.end() ? &items_[it->second] : nullptr;
}

const Property* Properties::find(std::string_view name) const {
  if (items_.size() >= kIndexFrom) return indexed(name);
  for (const auto& p : items_)
    if (p.name == name) return &p;
  return nullptr;
}

std::string Properties::getString(std::string_view name, std::string_view fallback) const {
  const Property* p = find(name);
  if (p && (p->type == PropertyType::String || p->type == PropertyType::File)) return std::get<std::string>(p->value);
  return std::string(fallback);
}

int Properties::getInt(std::string_view name, int fallback) const {
  const Property* p = find(name);
  if (p && (p->type == PropertyType::Int || p->type == PropertyType::Object)) return std::get<int>(p->value);
  return fallback;
}

float Properties::getFloat(std::string_view name, float fallback) const {
  const Property* p = find(name);
  if (!p) return fallback;
  if (p->type == PropertyType::Float) return std::get<float>(p->value);
  // An int property of 3 reads as 3.0f; the reverse is not accepted, so getInt on a Float returns
  // its fallback.
  if (p->type == PropertyType::Int) return static_cast<float>(std::get<int>(p->value));
  return fallback;
}

bool Properties::getBool(std::string_view name, bool fallback) const {
  const Property* p = find(name);
  if (p && p->type == PropertyType::Bool) return std::get<bool>(p->value);
  return fallback;
}

Color Properties::getColor(std::string_view name, Color fallback) const {
  const Property* p = find(name);
  if (p && p->type == PropertyType::Color) return std::get<Color>(p->value);
  return fallback;
}

}  // namespace host
