// The player's cost per frame and the collision controller's cost at crowd size:
//  - BM_PlayerFrame: one whole engine frame with the player running back and forth over a test
//    level of ground, 20/45/60-degree slopes and a one-way plank (its per-frame step, its
//    late-frame step with the controller's move and the camera follow, its animator);
//    reports nanoseconds and heap allocations per frame (goal: 0 once running).
//  - BM_ControllersMoving/200: 200 walking characters, each integrating gravity and moving
//    through its Controller2D, as walking enemies do; reports microseconds per frame
//    (goal: at most 500 us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "camera/CameraFollow.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Keyboard.h"
#include "host/components/EngineComponents.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "host/data/PrefabLoader.h"
#include "host/data/Resources.h"
#include "common/Controller2D.h"
#include "player/Player.h"
#include "player/Register.h"

using namespace host;

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject* solid(const char* name, std::vector<Vec2> points, const char* layer = "Ground") {
  GameObject* o = Engine::instance().createObject(name);
  o->setLayer(LayerMask::NameToLayer(layer));
  o->setActive(false);
  o->addComponent<PolygonCollider2D>()->setPoints(std::move(points));
  o->setActive(true);
  return o;
}

// Ground from x = -10 to 210 with a hill every 30 units (20, 45 and 60 degrees in turn, up and
// down, 2 high) and a one-way plank over every flat stretch.
void buildLevel() {
  solid("Ground", {{-10, -5}, {210, -5}, {210, 0}, {-10, 0}});
  const float angles[3] = {20, 45, 60};
  for (int i = 0; i < 7; ++i) {
    const float a = angles[i % 3] * kDeg2Rad;
    const float foot = 10.0f + 30.0f * static_cast<float>(i);
    const float run = 2 / std::tan(a);
    solid("Hill", {{foot, 0}, {foot + run, 2}, {foot + run + 4, 2}, {foot + 2 * run + 4, 0}});
    GameObject* plank = solid("Plank", {{foot + 15, 1.9f}, {foot + 19, 1.9f}, {foot + 19, 2}, {foot + 15, 2}}, "Platform");
    plank->setTag("Through");
  }
}

void freshWorld() {
  Engine::reset();
  Resources::clear();
  Resources::setRoots({RIDGELINE_SOURCE_ASSETS, RIDGELINE_BUILD_ASSETS});
  Project::get().load(std::string(RIDGELINE_SOURCE_ASSETS) + "/project.json");
  Log::setEcho(false);
}

void registerAll() {
  registerEngineComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
}

void BM_PlayerFrame(benchmark::State& state) {
  freshWorld();
  registerAll();
  Input input;
  Keyboard::install(&input);
  {
    PhysicsModule physics;
    buildLevel();
    GameObject* cam = Engine::instance().createObject("Main Camera");
    cam->addComponent<Camera>();
    auto* follow = cam->addComponent<CameraFollow>();
    follow->limitLeft = -10;
    follow->limitRight = 210;
    GameObject* player = PrefabLoader::buildFromText(R"({"name": "Player", "layer": "Player", "position": [0, 0],
      "components": [
        {"type": "BoxCollider2D", "size": [0.7, 1.4], "offset": [0, 0.7]},
        {"type": "Controller2D", "collisionMask": ["Ground", "Platform"]},
        {"type": "Player", "moveSpeed": 5}],
      "children": [{"name": "Sprite", "components": [
        {"type": "SpriteRenderer", "size": [1, 1.5]},
        {"type": "Animator", "controller": "anim/player.json"}]}]})",
                                                     Engine::instance().activeScene(), "bench");
    Engine::instance().bringToLife(player);
    Player* p = player->getComponent<Player>();
    p->IPlay();

    // Runs right to the end, then left back to the start, and again; jumps now and then.
    bool right = true;
    long frame = 0;
    auto step = [&] {
      input.beginFrame();
      const float x = player->transform().position().x;
      if (right && x > 200) {
        input.keyUp("Right");
        right = false;
      } else if (!right && x < 0) {
        input.keyUp("Left");
        right = true;
      }
      input.keyDown(right ? "Right" : "Left");
      if (frame % 90 == 0) input.keyDown("Space");
      if (frame % 90 == 10) input.keyUp("Space");
      ++frame;
      Engine::instance().frame(kDt);
    };
    for (int i = 0; i < 600; ++i) step();  // warm: every pool, buffer and interned key made

    const long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
      step();
      ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    Engine::reset();
  }
  Keyboard::install(nullptr);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kNanosecond);

// A walking character as the walking enemies move: gravity, one move per frame, turn at the ends.
struct Walker : Component {
  Vec3 velocity{3, 0, 0};
  Ref<Controller2D> controller;
  void Awake() override { controller = getComponent<Controller2D>(); }
  void LateUpdate() override {
    Controller2D* c = controller.get();
    const float x = transform().position().x;
    if ((x > 205 && velocity.x > 0) || (x < -5 && velocity.x < 0)) velocity.x = -velocity.x;
    velocity.y += -37.5f * Time::deltaTime();
    c->Move(velocity * Time::deltaTime());
    if (c->collisions.above || c->collisions.below) velocity.y = 0;
  }
};

// Whole engine frames (physics steps included, as in the game) with `range(0)` walkers; the
// figure is the frame's time, nearly all of it the walkers' moves.
void BM_ControllersMoving(benchmark::State& state) {
  freshWorld();
  registerAll();
  {
    PhysicsModule physics;
    buildLevel();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
      GameObject* o = Engine::instance().createObject("Walker");
      o->setLayer(LayerMask::NameToLayer("Enemies"));
      o->transform().setPosition(Vec2{static_cast<float>(i % 200), 0.5f});
      auto* box = o->addComponent<BoxCollider2D>();
      box->setSize({0.7f, 1.4f});
      box->setOffset({0, 0.7f});
      auto* c = o->addComponent<Controller2D>();
      c->collisionMask = LayerMask::GetMask({"Ground", "Platform"});
      o->addComponent<Walker>()->velocity.x = i % 2 ? 3.0f : -3.0f;
    }
    for (int i = 0; i < 120; ++i) Engine::instance().frame(kDt);
    const long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
      Engine::instance().frame(kDt);
      ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    Engine::reset();
  }
}
BENCHMARK(BM_ControllersMoving)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
