// A standing player's frame must not cost more on a longer level: a map's ground is one object
// holding every collider of the map, the player asks it for IStandOnEvent every frame (lookups by
// interface are remembered per object), and the controller's ground and wall rays meet it (the
// ground at rest is found through the physics' grid, not a tree that deepens with the map).
//  - BM_StandingFrame/1 and /100: one whole engine frame with the player standing on a ground
//    of 80 one-unit boxes, and on the same ground 100 times as wide (8,000 boxes on one object);
//    goal: the /100 frame within 1.2 times the /1 frame.
//  - BM_InterfaceLookup/80 and /8000: getComponent of an interface no component has, on an object
//    with that many colliders (the answer the standing player gets from the ground);
//    BM_InterfaceScan: the same question answered by a scan, as lookups did before.
#include <benchmark/benchmark.h>

#include <string>

#include "common/IStandOnEvent.h"
#include "host/components/EngineComponents.h"
#include "host/components/Keyboard.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"
#include "player/Player.h"
#include "player/Register.h"

using namespace host;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBaseWidth = 80;  // units, about the movement test map

void freshWorld() {
  Engine::reset();
  Resources::clear();
  Resources::setRoots({RIDGELINE_SOURCE_ASSETS, RIDGELINE_BUILD_ASSETS});
  Project::get().load(std::string(RIDGELINE_SOURCE_ASSETS) + "/project.json");
  Log::setEcho(false);
  registerEngineComponents();
  registerPlayerComponents();
}

// One object with a one-unit box per unit of width, as the map builder leaves a level's ground.
GameObject* ground(int width) {
  GameObject* o = Engine::instance().createObject("Ground");
  o->setLayer(LayerMask::NameToLayer("Ground"));
  for (int x = 0; x < width; ++x) {
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({1, 1});
    box->setOffset({static_cast<float>(x) + 0.5f, -0.5f});
  }
  return o;
}

void BM_StandingFrame(benchmark::State& state) {
  freshWorld();
  Input input;
  Keyboard::install(&input);
  {
    PhysicsModule physics;
    ground(kBaseWidth * static_cast<int>(state.range(0)));
    GameObject* player = PrefabLoader::buildFromText(R"({"name": "Player", "layer": "Player", "position": [3, 0],
      "components": [
        {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
        {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
        {"type": "Player"}]})",
                                                     Engine::instance().activeScene(), "bench");
    Engine::instance().bringToLife(player);
    player->getComponent<Player>()->IPlay();
    for (int i = 0; i < 120; ++i) {  // settles on the ground; every buffer made
      input.beginFrame();
      Engine::instance().frame(kDt);
    }
    for (auto _ : state) {
      input.beginFrame();
      Engine::instance().frame(kDt);
    }
    state.counters["grounded"] = player->getComponent<Player>()->isGrounded() ? 1 : 0;
    Engine::reset();
  }
  Keyboard::install(nullptr);
}
BENCHMARK(BM_StandingFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_InterfaceLookup(benchmark::State& state) {
  freshWorld();
  {
    PhysicsModule physics;
    GameObject* o = ground(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(o->getComponent<IStandOnEvent>());
    Engine::reset();
  }
}
BENCHMARK(BM_InterfaceLookup)->Arg(80)->Arg(8000)->Unit(benchmark::kNanosecond);

// For comparison: the plain scan with a cast per component that a lookup was before answers were
// remembered.
void BM_InterfaceScan(benchmark::State& state) {
  freshWorld();
  {
    PhysicsModule physics;
    GameObject* o = ground(static_cast<int>(state.range(0)));
    for (auto _ : state) {
      IStandOnEvent* found = nullptr;
      for (const auto& c : o->components())
        if ((found = dynamic_cast<IStandOnEvent*>(c.get()))) break;
      benchmark::DoNotOptimize(found);
    }
    Engine::reset();
  }
}
BENCHMARK(BM_InterfaceScan)->Arg(80)->Arg(8000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
