#pragma once
// Typed custom properties of a map, layer, tileset, tile or object, as the level designer set them
// in the editor. Names are kept exactly as written (e.g. "Controller.moveSpeed"): whoever applies
// them to game objects resolves the dotted names.
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "host/core/Math.h"

namespace host {

enum class PropertyType { String, Int, Float, Bool, Color, File, Object };

const char* propertyTypeName(PropertyType type);

struct Property {
  std::string name;
  PropertyType type = PropertyType::String;
  // String and File hold std::string, Int and Object (an object id, 0 = none) hold int,
  // Float holds float, Bool holds bool, Color holds Color.
  std::variant<std::string, int, float, bool, Color> value;
};

class Properties {
 public:
  // Adds the property, replacing one of the same name (a later value wins, as in the editor).
  void set(Property property);
  const Property* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // Typed reads with a default for a missing property or one of another type. getFloat also
  // accepts an int, getString also a file path, getInt also an object reference.
  std::string getString(std::string_view name, std::string_view fallback = {}) const;
  int getInt(std::string_view name, int fallback = 0) const;
  float getFloat(std::string_view name, float fallback = 0) const;
  bool getBool(std::string_view name, bool fallback = false) const;
  Color getColor(std::string_view name, Color fallback = Color::white()) const;

  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  std::vector<Property>::const_iterator begin() const { return items_.begin(); }
  std::vector<Property>::const_iterator end() const { return items_.end(); }

 private:
  // Past this many properties, names are looked up through an index (a few properties are
  // faster to scan, and most objects have only a few).
  static constexpr size_t kIndexFrom = 16;
  const Property* indexed(std::string_view name) const;

  std::vector<Property> items_;  // in the order the file lists them
  std::unordered_map<std::string, size_t> index_;  // name -> position, once there are many
};

}  // namespace host
