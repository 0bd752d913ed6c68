#include "host/core/Project.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/core/FileRead.h"
#include "host/core/Log.h"

namespace host {

Project& Project::get() {
  static Project p;
  return p;
}

// The constructor runs this too, so the defaults are in place before any load. Layer slots not
// named here are left empty.
void Project::resetToDefaults() {
  layers_ = {};
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
  // Every bit set means every layer collides with every other until a pair is switched off.
  collides_.fill(0xffffffffu);
  tags_ = {"Untagged", "Player", "MainCamera"};
  scenes_.clear();
  sortingLayers_ = {"Background", "Default", "Foreground", "Effects", "UI"};
  queriesHitTriggers_ = false;
}

// Unnamed slots are skipped, so an empty name gives -1 rather than the first free slot. If two
// slots share a name, the lower index wins.
int Project::layerIndex(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layers_[i].empty() && layers_[i] == name) return i;
  return -1;
}

const std::string& Project::layerName(int index) const {
  // Static, so the reference returned for an index out of range stays valid.
  static const std::string none;
  return index >= 0 && index < 32 ? layers_[index] : none;
}

// Unknown names add no bit and report nothing. With the default layers, Water and UI give 16 | 32
// = 48.
uint32_t Project::layerMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names)
    if (int i = layerIndex(n); i >= 0) mask |= 1u << i;
  return mask;
}

void Project::setLayerCollision(int a, int b, bool collide) {
  // Keeps the array index and the shift below 32; an index of 32 wraps to 0.
  a &= 31;
  b &= 31;
  if (collide) {
    // Both rows are written so the matrix stays symmetric and either layer's mask gives the same
    // answer.
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
}

bool Project::hasTag(std::string_view tag) const {
  for (const auto& t : tags_)
    if (t == tag) return true;
  return false;
}

int Project::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i] == name) return static_cast<int>(i);
  return -1;
}

bool Project::load(const std::string& path) {
  std::string text, problem;
  if (!readWholeFile(path, file_cap::kData, text, problem)) {
    Log::error(path + ": the project settings file cannot be read: " + problem);
    return false;
  }
  return loadFromText(text, path);
}

// Nothing is reset first, so keys absent from the text keep their current values. A bad section
// makes the result false, but the remaining sections are still read and applied.
bool Project::loadFromText(std::string_view text, const std::string& file) {
  using nlohmann::json;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error(file + ": not valid JSON");
    return false;
  }
  bool ok = true;
  auto fail = [&](const std::string& what) {
    Log::error(file + ": " + what);
    ok = false;
  };
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      fail("'layers' must map layer indices to names");
    } else {
      for (auto l = it->begin(); l != it->end(); ++l) {
        int index = -1;
        // stoi throws on a key that isn't a number or doesn't fit an int; index then stays -1 and
        // the range check below reports it.
        try {
          index = std::stoi(l.key());
        } catch (...) {
        }
        if (index < 0 || index > 31 || !l->is_string())
          fail("layer '" + l.key() + "': index must be 0 to 31 and the name a text");
        else
          layers_[index] = l->get<std::string>();
      }
    }
  }
  if (auto it = j.find("tags"); it != j.end()) {
    if (!it->is_array()) {
      fail("'tags' must be a list of texts");
    } else {
      // Tags add to the built-in ones, and a tag already known isn't added twice.
      for (const auto& t : *it)
        if (t.is_string() && !hasTag(t.get<std::string>())) tags_.push_back(t.get<std::string>());
    }
  }
  // "ignoreCollisions": [["Player", "Enemies"], ...] switches pairs off; everything else collides.
  if (auto it = j.find("ignoreCollisions"); it != j.end()) {
    if (!it->is_array()) {
      fail("'ignoreCollisions' must be a list of layer-name pairs");
    } else {
      for (const auto& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          fail("'ignoreCollisions' entries must be two layer names");
          continue;
        }
        // The layers section was applied above, so pairs can use names defined in the same text,
        // wherever its keys stand.
        int a = layerIndex(pair[0].get<std::string>()), b = layerIndex(pair[1].get<std::string>());
        if (a < 0 || b < 0)
          fail("'ignoreCollisions': unknown layer in " + pair.dump());
        else
          setLayerCollision(a, b, false);
      }
    }
  }
  if (auto it = j.find("scenes"); it != j.end()) {
    if (!it->is_array()) {
      fail("'scenes' must be a list of scene names");
    } else {
      // A scene list replaces the old one, since its order defines the scene indices. Entries that
      // aren't texts are dropped, which moves later scenes down by one.
      scenes_.clear();
      for (const auto& s : *it)
        if (s.is_string()) scenes_.push_back(s.get<std::string>());
    }
  }
  if (auto it = j.find("sortingLayers"); it != j.end()) {
    if (!it->is_array()) {
      fail("'sortingLayers' must be a list of names, back to front");
    } else {
      sortingLayers_.clear();
      for (const auto& s : *it)
        if (s.is_string()) sortingLayers_.push_back(s.get<std::string>());
    }
  }
  if (auto it = j.find("queriesHitTriggers"); it != j.end()) {
    if (it->is_boolean())
      queriesHitTriggers_ = it->get<bool>();
    else
      fail("'queriesHitTriggers' must be true or false");
  }
  return ok;
}

// Writes mask only on success and why only on failure, so a caller's default mask survives a bad
// value.
bool readLayerMask(const nlohmann::json& j, uint32_t& mask, std::string& why) {
  auto layerBit = [&why](const nlohmann::json& name, uint32_t& bits) {
    if (!name.is_string()) {
      why = "expected layer names";
      return false;
    }
    int layer = Project::get().layerIndex(name.get<std::string>());
    if (layer < 0) {
      why = "no layer is named '" + name.get<std::string>() + "'";
      return false;
    }
    bits |= 1u << layer;
    return true;
  };
  if (j.is_number_unsigned() || j.is_number_integer()) {
    // Unsigned values above 32 bits become -1 before the signed read, because the largest ones
    // would wrap there. So 4294967296 is refused, while 4294967295 passes as all 32 layers.
    long long n = j.is_number_unsigned() && j.get<unsigned long long>() > 0xFFFFFFFFull ? -1 : j.get<long long>();
    if (n < 0 || n > 0xFFFFFFFFll) {
      why = "a layer mask is a number from 0 to 4294967295";
      return false;
    }
    mask = static_cast<uint32_t>(n);
    return true;
  }
  // Bits gather in a local first, so a list whose second name is unknown leaves mask untouched. An
  // empty list succeeds with 0.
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
  mask = bits;
  return true;
}

}  // namespace host
