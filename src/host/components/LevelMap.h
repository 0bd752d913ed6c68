#pragma once
// Level maps made in Tiled become templates in the resource registry: a tree with one object per
// tile layer (drawn by a TilemapRenderer), the layers' static colliders (solid ground on the
// map's ground layer, one-way pieces tagged "Through" on its platform layer, bumpable blocks as
// objects of their own), and one prefab instance per map object: the object's type names the
// prefab (assets/prefabs/<type>.json) and its custom properties set fields ("field",
// "Component.field", "Component.enabled", "active"). The map's own properties are kept on the
// root's LevelMapSettings.
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Fields.h"

namespace host {

struct MapData;
class GameObject;
class Scene;

class LevelMapSettings : public Component {
 public:
  std::string mapFile;
  int width = 0, height = 0;  // cells (a cell is one world unit wide)
  bool hasCameraLimits = false;
  Vec2 cameraMin, cameraMax;
  std::string music;
  std::vector<std::string> propertyNames;   // every map property, as text
  std::vector<std::string> propertyValues;
  template <class V>
  void fields(V& v) {
    v("mapFile", mapFile);
    v("width", width);
    v("height", height);
    v("hasCameraLimits", hasCameraLimits);
    v("cameraMin", cameraMin);
    v("cameraMax", cameraMax);
    v("music", music);
    v("propertyNames", propertyNames);
    v("propertyValues", propertyValues);
  }
  // A map property as text, or `fallback`.
  std::string property(std::string_view name, std::string_view fallback = {}) const;
};

// Marks a tile kept apart from the merged ground because its tile says `block` (hit from below).
class MapBlock : public Component {
 public:
  int tileId = -1;
  template <class V>
  void fields(V& v) {
    v("tileId", tileId);
  }
};

struct LevelMapBuilder {
  // Builds the template tree of a loaded map into `into` (not brought to life). `drawingOnly`
  // leaves out what a picture of the map does not show: colliders and prefab objects (typed tile
  // objects then draw their tile, as in the editor).
  static GameObject* build(const MapData& map, Scene& into, const std::string& name, bool drawingOnly = false);
  // Loads and builds a map file (.tmj) as a template in the registry's template store.
  static GameObject* loadTemplate(const std::string& file, const std::string& name);
  // The same, but a map with any fault in it is not built: nullptr, and `problems` says how many
  // the loader reported (for a live reload, which keeps the last good level instead).
  static GameObject* loadFaultlessTemplate(const std::string& file, const std::string& name, size_t& problems);
  // Lets Resources::loadTemplate answer map files (by path, or names listed in resources.json).
  static void install();
};

}  // namespace host
