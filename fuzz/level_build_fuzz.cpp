// Feeds arbitrary bytes to the whole level path: the map loader (JSON or XML), then the builder
// that turns the map into the level's objects, with every game component registered, so that map
// object properties reach the real tuning fields and their range checks. It must report errors,
// never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Program.h"
#include "host/components/LevelMap.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Scene.h"
#include "host/data/Resources.h"
#include "host/level/MapLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Log::setEcho(false);
  host::Resources::setRoots({RIDGELINE_SOURCE_ASSETS, RIDGELINE_BUILD_ASSETS});
  host::Project::get().load(std::string(RIDGELINE_SOURCE_ASSETS) + "/project.json");
  host::Resources::loadAliases();
  host::LevelMapBuilder::install();
  app::registerGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::MapData map = host::MapLoader::loadFromString(text, "fuzz.tmj", RIDGELINE_FUZZ_MAP_DIR);
  host::Scene scene("fuzz");
  host::LevelMapBuilder::build(map, scene, "FuzzLevel");
  host::Log::clearCaptured();
  return 0;
}
