#pragma once
// A headless world for the level objects: the project's layers, physics, a spawn pool, a game
// manager in play, a sound manager whose effects are counted, in-memory progress, a strip of
// ground at height 0 and, on request, a player standing on it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "camera/Register.h"
#include "combat/Register.h"
#include "enemies/Register.h"
#include "common/SpawnSystemHelper.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/Register.h"
#include "flow/SoundManager.h"
#include "host/audio/AudioService.h"
#include "host/audio/WavFile.h"
#include "host/components/Audio.h"
#include "host/components/EngineComponents.h"
#include "host/components/Physics2D.h"
#include "host/core/Project.h"
#include "host/data/PrefabLoader.h"
#include "level/ControlScheme.h"
#include "level/Register.h"
#include "player/Player.h"
#include "player/Register.h"
#include "ui/Register.h"

namespace leveltest {

// The clock-only audio service that counts the sounds it starts.
class CountingAudio final : public host::AudioService {
 public:
  std::string_view backendName() const override { return "counting"; }
  int started = 0;

 protected:
  void voiceStarted(int, float) override { ++started; }
};

// A short silent WAV, written once per test program and removed when it ends.
inline std::string blipPath() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / ("ridgeline_level_" + std::to_string(::getpid()) + ".wav");
    std::vector<std::int16_t> samples(800, 0);
    host::writeWav16(p.string(), 8000, 1, samples);
    return p.string();
  }();
  static struct Cleanup {
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } cleanup;
  return path;
}

inline void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  host::registerEngineComponents();
  registerFlowComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
  registerCombatComponents();
  registerLevelObjectComponents();
  registerGameUiComponents();
}

class LevelWorld : public test::FlowWorld {
 public:
  LevelWorld() {
    host::Project::get().load(assetsDir() + "/project.json");
    registerAll();
    level::ResetControlsInUse();
    addModule<host::PhysicsModule>();
    auto service = std::make_unique<CountingAudio>();
    audio = service.get();
    addModule<host::AudioModule>(std::move(service));
    sound = create("SoundManager")->addComponent<SoundManager>();
    pool = create("SpawnPool")->addComponent<SpawnSystemHelper>();
    gm = fromJson(R"({"name": "GameManager", "components": [{"type": "GameManager",
        "playerLayer": "Player", "enemyLayer": "Enemies", "groundLayer": ["Ground", "Platform"]}]})")
             ->getComponent<GameManager>();
    gm->State = GameState::Playing;
    fromJson(R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5],
        "components": [{"type": "BoxCollider2D", "size": [200, 1]}]})");
    step(1);
  }

  // The hero, feet at `at`, playing, with its solid box and its trigger-zone child.
  Player* spawnPlayer(host::Vec2 at) {
    std::ostringstream json;
    json << R"({"name": "Player", "tag": "Player", "layer": "Player", "position": [)" << at.x << ", " << at.y
         << R"(], "components": [
          {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
          {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
          {"type": "Player", "maxHealth": 100}],
        "children": [
          {"name": "Zone", "layer": "Trigger", "components": [
            {"type": "BoxCollider2D", "size": [0.8, 1.5], "offset": [0, 0.7], "isTrigger": true},
            {"type": "PlayerTriggerZone"}]}]})";
    Player* p = fromJson(json.str())->getComponent<Player>();
    gm->Player = p;
    p->IPlay();
    return p;
  }

  // A template to copy from, kept out of the running scene as the level data's templates are.
  host::GameObject* templateFrom(const std::string& json) {
    return host::PrefabLoader::buildFromText(json, engine().templates(), "template.json");
  }

  static host::AudioClip blip() { return host::AudioClip{blipPath()}; }

  CountingAudio* audio = nullptr;
  SoundManager* sound = nullptr;
  SpawnSystemHelper* pool = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace leveltest
