#pragma once
// Builds object trees from prefab and scene JSON.
//
// An object: {"name", "tag", "layer" (name or index), "active", "position" [x, y(, z)],
// "rotation" (z degrees, or [x, y, z]), "scale" [x, y(, z)], "components": [{"type": "Name",
// "enabled": bool, <field>: value, ...}], "children": [objects]}.
// A prefab instance: {"prefab": "prefabs/Path", ...the same keys to override..., "overrides":
// {"Component": {fields}, "Child/Path/Component": {fields}}}.
// References in fields: {"object": "Child/Path"} (from the file's root object; in a scene file
// the first name is a root object), optionally with "component": "Type"; {"prefab": "path"} or a
// plain text for a template.
// A scene file: {"objects": [objects]}.
//
// Bad data never stops the load: each problem is one error line naming the file, the object path
// and the field, and the loader keeps what it could build. A number outside its field's range
// (or not finite) is replaced by a safe value with one warning line naming the same.
#include <string>
#include <string_view>

#include "host/core/Fields.h"

namespace host {

class GameObject;
class Scene;
class Component;

struct LoadReport {
  int errors = 0;
  int warnings = 0;  // values clamped to their field's range
};

class PrefabLoader {
 public:
  // Builds one object tree into `scene` (not brought to life). nullptr only when nothing could be
  // built (malformed JSON, not an object).
  static GameObject* buildObject(const Json& j, Scene& scene, const std::string& file, LoadReport* report = nullptr);
  static GameObject* buildFromText(std::string_view text, Scene& scene, const std::string& file,
                                   LoadReport* report = nullptr);
  static GameObject* buildFromFile(const std::string& path, Scene& scene, LoadReport* report = nullptr);
  // Builds every root of a scene file into `scene`; false when the file is missing or malformed.
  static bool buildScene(std::string_view text, Scene& scene, const std::string& file, LoadReport* report = nullptr);

  // Sets fields of one component from a JSON object, reporting unknown fields (used by the map
  // loader for object properties too). References resolve against `root`.
  static void applyFields(Component& c, const Json& fields, GameObject* root, const std::string& file,
                          LoadReport* report = nullptr);
};

}  // namespace host
