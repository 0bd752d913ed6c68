#pragma once
// Program settings: target frame rate, forced screen resolution, the performance read-out, the
// store-rating link and its reward, the pass-level button switch. Survives scene loads; callers
// test GameMode::Instance for presence before use.
#include <string>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/core/Math.h"

class GameMode : public host::Component {
 public:
  static inline host::Ref<GameMode> Instance;

  bool showInfor = true;
  int setFPS = 60;
  bool setScreenResolution = true;
  host::Vec2 screenResolution{1280, 720};
  float deltaTime = 0;  // smoothed unscaled frame time, seconds
  bool useTimer = true;
  std::string facebookLink;
  std::string otherStoreLink;
  std::string androidLink;
  int rateRewarded = 200;
  bool showPassLevelButton = false;

  template <class V>
  void fields(V& v) {
    v("showInfor", showInfor);
    v("setFPS", setFPS, host::FieldRange{1, 1000});
    v("setScreenResolution", setScreenResolution);
    v("screenResolution", screenResolution);
    v("useTimer", useTimer);
    v("facebookLink", facebookLink);
    v("otherStoreLink", otherStoreLink);
    v("androidLink", androidLink);
    v("rateRewarded", rateRewarded, host::FieldRange{0, 1000000000});
    v("showPassLevelButton", showPassLevelButton);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The read-out texts, refreshed every frame while showInfor is on: "20.0 ms (50 fps)" and the
  // screen resolution "1280x720". Drawn on the interface overlay when a renderer runs.
  const std::string& infoText() const { return infoText_; }
  const std::string& resolutionText() const { return resolutionText_; }
  // Smooths the frame time by one step and rebuilds the texts (Update calls it).
  void UpdateReadout(float unscaledFrameTime);

  // The rating action: opens androidLink once and gives rateRewarded coins the first time.
  void OpenStoreLink();
  void OpenFacebook() {}
  void OpenOtherStore() {}

  static void operations(host::OpTable<GameMode>& t);

 private:
  void drawReadout();
  std::string infoText_;
  std::string resolutionText_;
};
