#include "flow/LevelMapType.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/components/LevelMap.h"
#include "host/core/Log.h"

namespace {

void badValue(const host::LevelMapSettings& settings, std::string_view property, std::string_view value) {
  host::Log::error("level map '" + settings.mapFile + "': map property " + std::string(property) + " = '" +
                   std::string(value) + "' is not understood; the default is kept");
}

void readBool(const host::LevelMapSettings& s, const char* name, bool& out) {
  const std::string v = s.property(name);
  if (v.empty()) return;
  if (v == "true" || v == "1") out = true;
  else if (v == "false" || v == "0") out = false;
  else badValue(s, name, v);
}

// An enumeration property by its name or its number.
template <class E>
void readEnum(const host::LevelMapSettings& s, const char* name, const char* name0, const char* name1, E& out) {
  const std::string v = s.property(name);
  if (v.empty()) return;
  // The match is exact and case-sensitive: for levelType, "BossFight" or "1" gives value 1, while
  // "bossfight" is reported and leaves the field alone.
  if (v == name0 || v == "0") out = static_cast<E>(0);
  else if (v == name1 || v == "1") out = static_cast<E>(1);
  else badValue(s, name, v);
}

}  // namespace

void LevelMapType::Awake() { Instance = this; }

void LevelMapType::OnDestroy() {
  // Another map's component may have taken Instance since, so only the current holder clears it.
  if (Instance.get() == this) Instance.reset();
}

LevelMapType* LevelMapType::AttachTo(host::GameObject* mapRoot) {
  if (!mapRoot) return nullptr;
  if (auto* existing = mapRoot->getComponent<LevelMapType>()) return existing;
  const auto* settings = mapRoot->getComponent<host::LevelMapSettings>();
  if (!settings) return nullptr;
  auto* type = mapRoot->addComponent<LevelMapType>();
  readEnum(*settings, "levelType", "Normal", "BossFight", type->levelType);
  readBool(*settings, "playerNoLimitLife", type->playerNoLimitLife);
  readEnum(*settings, "controllerType", "PLATFORM", "RUNNER", type->controllerType);
  readBool(*settings, "forceLoadScene", type->forceLoadScene);
  if (std::string scene = settings->property("sceneName"); !scene.empty()) type->sceneName = scene;
  if (std::string d = settings->property("enemyActiveDistance"); !d.empty()) {
    char* end = nullptr;
    const float v = std::strtof(d.c_str(), &end);
    if (end != d.c_str() && *end == '\0' && v >= 0 && v < 1e6f) type->enemyActiveDistance = v;
    else badValue(*settings, "enemyActiveDistance", d);
  }
  return type;
}
