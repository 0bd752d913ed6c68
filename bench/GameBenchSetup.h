#pragma once
// What every benchmark of the running game does first: a fresh engine with the game's assets,
// project settings, resource names, map builder, components and scene list, as the program sets
// them up at start. The benchmark then installs the modules it measures and loads its scene.
#include <string>

#include <memory>

#include "app/Program.h"
#include "host/audio/HeadlessAudio.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/components/LevelMap.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/input/Input.h"
#include "host/ui/UiModule.h"
#include "player/Player.h"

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

// The level scene running headless with every engine module but a real renderer, for as long as
// the object lives; the engine is reset when it goes.
struct HeadlessLevel {
  host::Input input;
  host::PhysicsModule physics;
  host::RenderModule render{nullptr};
  host::AudioModule audio{std::make_unique<host::HeadlessAudio>()};
  host::UiModule ui;

  HeadlessLevel() {
    host::Keyboard::install(&input);
    host::SceneManager::loadSceneNow("Playing");
  }
  ~HeadlessLevel() {
    host::Engine::reset();
    host::Keyboard::install(nullptr);
  }
  HeadlessLevel(const HeadlessLevel&) = delete;
  HeadlessLevel& operator=(const HeadlessLevel&) = delete;
};

// Plays the level's start sequence, then keeps the hero from being hurt, so that a benchmark's run
// is the same however the things it measures fight. Returns the hero's object (null without one).
inline host::GameObject* startUnhurtable() {
  host::Engine& e = host::Engine::instance();
  for (int i = 0; i < 130; ++i) e.frame(1.0f / 60);
  host::GameObject* hero = e.findWithTag("Player");
  if (hero)
    if (auto* player = hero->getComponent<::Player>()) player->GodMode = true;
  return hero;
}

}  // namespace bench
