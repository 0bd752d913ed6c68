// Fuzzes the prefab and scene loader: any bytes, as a prefab or as a scene file, must give error
// lines and a partial tree, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/TypeInfo.h"
#include "host/data/PrefabLoader.h"

namespace {
struct Sample : host::Component {
  int count = 0;
  float speed = 1;
  bool flag = false;
  std::string label;
  host::Vec2 offset;
  host::Color tint;
  host::Ref<host::GameObject> target;
  std::vector<float> steps;
  std::vector<host::Ref<host::GameObject>> targets;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("speed", speed);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("target", target);
    v("steps", steps);
    v("targets", targets);
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Log::setEcho(false);
  host::registerComponent<Sample>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::Scene scene("fuzz");
  if (!text.empty() && text[0] == 's')
    host::PrefabLoader::buildScene(text.substr(1), scene, "fuzz.json");
  else
    host::PrefabLoader::buildFromText(text, scene, "fuzz.json");
  return 0;
}
