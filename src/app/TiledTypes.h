#pragma once
// The level editor's view of the game's prefabs, made from the registered field lists so that it
// always matches the code: a project file (ridgeline.tiled-project) whose custom property types
// hold every enumeration of a prefab field as an enum with its named values and every prefab as a
// class usable by objects (each member "Component.field" with its type and the prefab's value),
// and the object types file (objecttypes.xml) that editor versions without classes for objects
// read their per-type defaults from.
#include <string>

namespace app {

// Writes both files into `dir` from the prefabs under the first resource root's prefabs/ folder
// (the component registry and resources must be set up). Returns "" or what went wrong.
std::string exportTiledTypes(const std::string& dir);

// The command that refreshes the committed files after the prefabs or their fields changed.
constexpr const char* kTiledTypesRefreshCommand = "build/debug/src/app/ridgeline --export-tiled-types assets/levels";

}  // namespace app
