#pragma once
// A test world for the game flow: fresh in-memory saved progress, analytics in memory, a fixed
// device clock and region, and the process-wide flow values put back to their start values.
#include <memory>

#include "flow/GlobalValue.h"
#include "host/analytics/Analytics.h"
#include "host/analytics/MemoryAnalyticsSink.h"
#include "host/core/Launch.h"
#include "host/core/Time.h"
#include "host/device/Device.h"
#include "host/input/Input.h"
#include "host/components/Keyboard.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/PrefStore.h"
#include "support/TestWorld.h"

namespace test {

class FlowWorld : public TestWorld {
 public:
  FlowWorld() {
    host::Prefs::install(std::make_unique<host::MemoryPrefStore>());
    auto sink = std::make_unique<host::MemoryAnalyticsSink>();
    analytics_ = sink.get();
    host::Analytics::install(std::move(sink));
    auto device = std::make_unique<host::Device>();
    device->setLocale("en_US.UTF-8");
    device->setClock([] { return host::LocalDateTime{2026, 3, 14, 9, 5, 33}; });
    device->setInternetReachable(true);
    host::Device::install(std::move(device));
    host::Keyboard::install(&input_);
    host::Time::setTimeScale(1);
    GlobalValue::isFirstOpenMainMenu = true;
    GlobalValue::levelPlaying = -1;
    GlobalValue::normalBulletLimited = 6;
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    host::Launch::get() = host::Launch{};
  }
  ~FlowWorld() {
    host::Keyboard::install(nullptr);
    host::Analytics::install(nullptr);
    host::Device::install(nullptr);
    host::Prefs::install(nullptr);
    host::Launch::get() = host::Launch{};
    GlobalValue::levelPlaying = -1;
  }

  host::PrefStore& prefs() { return host::Prefs::store(); }
  host::MemoryAnalyticsSink& analytics() { return *analytics_; }
  host::Input& input() { return input_; }

  // One frame with these keys held (pressed on the first frame they appear).
  void frameWithKeys(std::initializer_list<const char*> down) {
    input_.beginFrame();
    for (const char* k : down) input_.keyDown(k);
    step(1);
    input_.beginFrame();
    for (const char* k : down) input_.keyUp(k);
  }

 private:
  host::MemoryAnalyticsSink* analytics_ = nullptr;
  host::Input input_;
};

}  // namespace test
