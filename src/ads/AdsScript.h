#pragma once
// The ads facade: every advertisement of the game goes through AdsScript::instance. This first
// version talks straight to the engine's ad service (host::Ads::mediation(), the built-in house
// ads in the program) and keeps the facade's own rules that the level menus rely on: at most one
// interstitial every minDelayBetweenAds seconds of game time, and a granted reward handed to the
// caller on the game's own frame, once. Each scene brings its own for now (the latest one created
// wins), so the interstitial spacing starts afresh with every scene. The adapter object with the loading popup and the click
// counters replaces the direct service calls below.
#include <functional>
#include <string>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class AdsScript : public host::Component {
 public:
  static inline host::Ref<AdsScript> instance;

  float minDelayBetweenAds = 40;  // seconds of game time between two interstitials
  float adDisplayedTime = -60;    // game time of the last interstitial; -60 lets the first show at once
  float timePerWatch = 90;        // real seconds between two rewarded advertisements, as told to callers
  float lastTimeWatch = -999;     // real time of the last rewarded start
  bool isAdShowing = false;
  bool isUpdate = false;  // a granted reward waits for the next frame

  template <class V>
  void fields(V& v) {
    v("minDelayBetweenAds", minDelayBetweenAds, host::FieldRange{0, 3600});
    v("timePerWatch", timePerWatch, host::FieldRange{0, 3600});
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void VisbileBanner(bool visible);
  bool CanShowInterstitial() const;
  // `callback` runs when the interstitial closes, or at once when none is loaded; a request
  // within minDelayBetweenAds of the last one does nothing at all (the callback is not called).
  void ShowInterstitial(const std::function<void()>& callback = {});
  bool CheckRewardBasedVideo() const;
  float TimeWaitingNextWatch() const;
  // Nothing happens when no rewarded advertisement is loaded. Otherwise `action` runs once, on
  // the frame after the reward was granted; `dismissCallback` runs when the advertisement is gone
  // (closed, failed to show), after `action` when both are due.
  void ShowRewardBasedVideo(std::function<void()> action, std::function<void()> dismissCallback = {});
  bool IsAdShowing() const { return isAdShowing; }

  static void operations(host::OpTable<AdsScript>& t);

 private:
  void connect();
  void reload(float afterSeconds);
  void holdGame(bool hold);

  std::function<void()> interstitialCallback_;
  std::function<void()> rewardVideoAction_;
  std::function<void()> rewardDismissAction_;
  bool dismissDue_ = false;
  bool interstitialClosed_ = false;
  bool holding_ = false;  // this facade holds the game's clock for a full-screen advertisement
  float reloadAt_ = -1;  // real time of the next load attempt, -1 when none is due
  std::string interstitialUnit_, rewardedUnit_, bannerUnit_;
};
