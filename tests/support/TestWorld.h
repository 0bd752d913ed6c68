#pragma once
// A headless world for tests: a fresh engine, captured log lines, frames stepped at a fixed rate.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace test {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  host::Engine& engine() { return host::Engine::instance(); }

  // A service module (physics, audio...) that lives as long as the world and outlives its objects.
  template <class M, class... Args>
  M& addModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
  }

  // Steps whole frames of `dt` seconds of real time.
  void step(int frames = 1, float dt = 1.0f / 60.0f);
  void stepSeconds(float seconds, float dt = 1.0f / 60.0f);

  host::GameObject* create(std::string name) { return engine().createObject(std::move(name)); }
  // Builds an object tree from prefab JSON into the running scene and brings it to life.
  host::GameObject* fromJson(std::string_view json, const std::string& file = "test.json");

  // Log lines captured since the world was made.
  int logCount(std::string_view fragment) const { return host::Log::countContaining(fragment); }
  int errorCount() const;
  std::string logText() const;

  static std::string assetsDir();

 private:
  std::vector<std::unique_ptr<host::EngineModule>> modules_;
};

}  // namespace test
