#pragma once
// What every benchmark of the running game does first: a fresh engine with the game's assets,
// project settings, resource names, map builder, components and scene list, as the program sets
// them up at start. The benchmark then installs the modules it measures and loads its scene.
#include <string>

#include "app/Program.h"
#include "host/components/LevelMap.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"

namespace bench {

inline void setUpGame() {
  host::Log::setEcho(false);
  host::Engine::reset();
  host::Resources::clear();
  host::Resources::setRoots({RIDGELINE_SOURCE_ASSETS, RIDGELINE_BUILD_ASSETS});
  host::Project::get().load(std::string(RIDGELINE_SOURCE_ASSETS) + "/project.json");
  host::Resources::loadAliases();
  host::LevelMapBuilder::install();
  app::registerGameComponents();
  host::SceneManager::install();
}

}  // namespace bench
