#pragma once
// Project-wide settings from assets/project.json: the 32 named layers, tags, which layers
// collide, whether physics queries see trigger colliders, and the scene list in build order.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Project {
 public:
  static Project& get();

  // Reads the settings; on error keeps the defaults, logs a line naming the file and returns false.
  bool load(const std::string& path);
  bool loadFromText(std::string_view text, const std::string& pathForErrors);

  // Layers.
  int layerIndex(std::string_view name) const;  // -1 when unknown
  const std::string& layerName(int index) const;
  uint32_t layerMask(std::initializer_list<std::string_view> names) const;
  uint32_t collisionMask(int layer) const { return collides_[layer & 31]; }
  const std::array<uint32_t, 32>& collisionMatrix() const { return collides_; }
  void setLayerCollision(int a, int b, bool collide);

  // Tags.
  bool hasTag(std::string_view tag) const;
  const std::vector<std::string>& tags() const { return tags_; }

  // Scenes in build order.
  const std::vector<std::string>& scenes() const { return scenes_; }
  int sceneIndex(std::string_view name) const;

  // Sorting layers of the renderer, back to front.
  const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }

  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }

  void resetToDefaults();

 private:
  Project() { resetToDefaults(); }
  std::array<std::string, 32> layers_;
  std::array<uint32_t, 32> collides_{};
  std::vector<std::string> tags_;
  std::vector<std::string> scenes_;
  std::vector<std::string> sortingLayers_;
  bool queriesHitTriggers_ = false;
};

// Layer helpers with the names game code expects.
struct LayerMask {
  static int NameToLayer(std::string_view name) { return Project::get().layerIndex(name); }
  static const std::string& LayerToName(int layer) { return Project::get().layerName(layer); }
  static uint32_t GetMask(std::initializer_list<std::string_view> names) { return Project::get().layerMask(names); }
  static bool contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

// Reads a layer mask written as its number (0 to 4294967295), a layer name or a list of layer
// names; false with `why` set (naming an unknown layer) when it cannot.
bool readLayerMask(const nlohmann::json& j, uint32_t& mask, std::string& why);

}  // namespace host
