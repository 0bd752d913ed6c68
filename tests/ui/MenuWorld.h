#pragma once
// A level scene's flow with its real menus (assets/ui/LevelMenus.json) and the built-in house ads
// answering at once, for the level menu tests. Frames step the ad service too, as the program does.
#include <memory>
#include <string>

#include "ads/AdsScript.h"
#include "app/Program.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/SoundManager.h"
#include "host/ads/AdMediation.h"
#include "host/ads/HouseAdService.h"
#include "host/components/LevelMap.h"
#include "host/core/Project.h"
#include "host/data/Resources.h"
#include "host/ui/Button.h"
#include "ui/MenuManager.h"

namespace test {

struct AdPlan {
  double fillRate = 1;
  double displayFailureRate = 0;
};

class MenuWorld {
 public:
  explicit MenuWorld(AdPlan plan = {}, bool withLevelMap = true) {
    host::Project::get().load(host::Resources::findFile("project.json"));
    app::registerGameComponents();
    host::LevelMapBuilder::install();
    host::AdSettings settings;
    settings.sdkKey = "test-key";
    settings.interstitialAdUnitId = "inter";
    settings.rewardedAdUnitId = "rewarded";
    settings.bannerAdUnitId = "banner";
    settings.fillRate = plan.fillRate;
    settings.displayFailureRate = plan.displayFailureRate;
    settings.loadLatencySeconds = 0;
    settings.rewardedCountdownSeconds = 1;
    settings.headlessCloseSeconds = 0.5;
    // Ads owns the service; this pointer is good until the destructor uninstalls it.
    service = &host::Ads::install(std::make_unique<host::HouseAdService>(settings, host::HouseAdOptions{7, true}));
    // Overwrites a level chosen before construction, so a test that wants another one sets it
    // afterwards.
    GlobalValue::levelPlaying = 4;
    if (withLevelMap) map = world.create("Level Map")->addComponent<LevelMapType>();
    gm = world.create("GameManager")->addComponent<GameManager>();
    sound = world.create("SoundManager")->addComponent<SoundManager>();
    ads = world.create("AdsScript")->addComponent<AdsScript>();
    host::GameObject* menus = host::Resources::loadTemplate("ui/LevelMenus");
    if (menus) world.engine().instantiate(*menus);
    // Read after instantiation, because the instance comes from the menus just created. find()
    // uses it without a null check.
    menu = MenuManager::Instance.get();
    frames(1);
  }
  // The body runs before the members are destroyed, so the service goes while the world still
  // exists.
  ~MenuWorld() { host::Ads::uninstall(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.step(1);
      service->update(host::Time::unscaledDeltaTime());
    }
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  // Steps frames until the object at `path` is shown; false when it never is.
  bool untilShown(const std::string& path, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !shown(path); ++i) frames(1);
    return shown(path);
  }
  // Past the start screen, into the level.
  void play() { seconds(2.1f); }
  // Steps frames until no full-screen advertisement covers the game (the game is held meanwhile).
  void untilAdClosed(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && service->view().cardVisible; ++i) frames(1);
  }

  host::GameObject* find(const std::string& path) const { return menu->gameObject()->findChild(path); }
  bool shown(const std::string& path) const {
    // A panel that is itself active under a hidden parent counts as not shown.
    host::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  host::Button* button(const std::string& path) const {
    host::GameObject* o = find(path);
    return o ? o->getComponent<host::Button>() : nullptr;
  }

  FlowWorld world;
  host::HouseAdService* service = nullptr;
  LevelMapType* map = nullptr;
  GameManager* gm = nullptr;
  SoundManager* sound = nullptr;
  AdsScript* ads = nullptr;
  MenuManager* menu = nullptr;
};

}  // namespace test
