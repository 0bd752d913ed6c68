#include "ads/AdsScript.h"

#include <string>

#include "host/ads/AdMediation.h"
#include "host/ads/HouseAdService.h"
#include "host/components/Keyboard.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace {
// An advertisement that failed to load is asked for again after this long (real seconds).
constexpr float kRetryLoadSeconds = 5;

// Looked up afresh on each use and possibly null, so callers check it first.
host::AdMediation* service() { return host::Ads::mediation(); }
float realSeconds() { return static_cast<float>(host::Time::realtimeSinceStartup()); }
}  // namespace

void AdsScript::operations(host::OpTable<AdsScript>& t) { t("VisbileBanner", &AdsScript::VisbileBanner); }

void AdsScript::Awake() {
  instance = this;  // the latest one created wins
  connect();
}

void AdsScript::OnDestroy() {
  holdGame(false);
  if (instance.get() == this) instance.reset();
}

// A full-screen advertisement covers the game: the game stands still behind it (time scale 0,
// so the hero, its enemies and every countdown keep their place; the player's keys and touches
// reach the advertisement only) and goes on where it was once the advertisement is gone.
void AdsScript::holdGame(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  host::Time::hold(hold);
  host::Keyboard::hold(hold);
}

// Wires the service's callbacks to this facade and starts loading. The callbacks hold a checked
// handle, so a service that outlives this scene's facade calls into nothing.
void AdsScript::connect() {
  host::AdMediation* ads = service();
  if (!ads) return;
  // The ad-unit ids are the service's configuration; the built-in service carries its own.
  if (auto* house = dynamic_cast<host::HouseAdService*>(ads)) {
    const host::AdSettings& s = house->settings();
    interstitialUnit_ = s.interstitialAdUnitId;
    rewardedUnit_ = s.rewardedAdUnitId;
    bannerUnit_ = s.bannerAdUnitId;
    if (!ads->isInitialized()) ads->setSdkKey(s.sdkKey);
  }
  host::Ref<AdsScript> self = this;

  host::AdCallbacks full;
  full.displayed = [self](const host::AdInfo&) {
    if (self) self->isAdShowing = true;
  };
  full.hidden = [self](const host::AdInfo&) {
    if (!self) return;
    self->isAdShowing = false;
    self->interstitialClosed_ = true;
    self->holdGame(false);
  };
  full.displayFailed = [self](const host::AdInfo&, const host::AdError&) {
    if (!self) return;
    self->interstitialClosed_ = true;
    self->holdGame(false);
  };
  full.loadFailed = [self](const std::string&, const host::AdError&) {
    if (self) self->reload(kRetryLoadSeconds);
  };
  ads->setCallbacks(host::AdFormat::Interstitial, std::move(full));

  host::AdCallbacks rewarded;
  rewarded.displayed = [self](const host::AdInfo&) {
    if (self) self->isAdShowing = true;
  };
  rewarded.rewardReceived = [self](const host::AdInfo&, const host::AdReward&) {
    if (!self) return;
    self->isUpdate = true;
  };
  // Closed (with or without the reward) or failed to show: the caller hears it on the next frame.
  rewarded.hidden = [self](const host::AdInfo&) {
    if (!self) return;
    self->isAdShowing = false;
    self->dismissDue_ = true;
    self->holdGame(false);
  };
  rewarded.displayFailed = [self](const host::AdInfo&, const host::AdError&) {
    if (!self) return;
    self->dismissDue_ = true;
    self->holdGame(false);
  };
  rewarded.loadFailed = full.loadFailed;
  ads->setCallbacks(host::AdFormat::Rewarded, std::move(rewarded));

  auto load = [self] {
    host::AdMediation* a = service();
    if (!self || !a) return;
    a->load(host::AdFormat::Interstitial, self->interstitialUnit_);
    a->load(host::AdFormat::Rewarded, self->rewardedUnit_);
    a->createBanner(self->bannerUnit_, host::BannerPosition::BottomCenter);
  };
  if (ads->isInitialized())
    load();
  else
    ads->initialize(load);
}

void AdsScript::reload(float afterSeconds) {
  const float at = realSeconds() + afterSeconds;
  // The earliest request wins: with 105 pending, a request for 106 changes nothing, while one for
  // 102 replaces it.
  if (reloadAt_ < 0 || at < reloadAt_) reloadAt_ = at;
}

void AdsScript::Update() {
  host::AdMediation* ads = service();
  if (interstitialClosed_) {
    interstitialClosed_ = false;
    reload(0);
    // Flag and stored function are cleared before the call, so the callback can request another
    // interstitial without its new callback being wiped.
    std::function<void()> callback = std::move(interstitialCallback_);
    interstitialCallback_ = nullptr;
    if (callback) callback();
  }
  // Handled before the dismissal below, so the reward comes first when both are due on one frame.
  if (isUpdate) {
    isUpdate = false;
    std::function<void()> action = std::move(rewardVideoAction_);
    rewardVideoAction_ = nullptr;
    if (action) action();
  }
  // Closing without a reward leaves rewardVideoAction_ stored until the next rewarded show
  // replaces it.
  if (dismissDue_) {
    dismissDue_ = false;
    reload(0);
    std::function<void()> dismiss = std::move(rewardDismissAction_);
    rewardDismissAction_ = nullptr;
    if (dismiss) dismiss();
  }
  if (ads && reloadAt_ >= 0 && realSeconds() >= reloadAt_) {
    // Cleared before loading, so a failure reported during the load can schedule its own retry.
    reloadAt_ = -1;
    // A load while one is waiting or under way changes nothing, so both formats are asked.
    ads->load(host::AdFormat::Interstitial, interstitialUnit_);
    ads->load(host::AdFormat::Rewarded, rewardedUnit_);
  }
}

void AdsScript::VisbileBanner(bool visible) {
  host::AdMediation* ads = service();
  if (!ads) return;
  if (visible)
    ads->showBanner(bannerUnit_);
  else
    ads->hideBanner(bannerUnit_);
}

bool AdsScript::CanShowInterstitial() const {
  host::AdMediation* ads = service();
  return ads && ads->isReady(host::AdFormat::Interstitial, interstitialUnit_);
}

void AdsScript::ShowInterstitial(const std::function<void()>& callback) {
  const float now = static_cast<float>(host::Time::time());
  host::Log::info("ShowInterstitial : " + std::to_string(now - adDisplayedTime));
  if (!(now - adDisplayedTime > minDelayBetweenAds)) return;
  if (!CanShowInterstitial()) {
    if (callback) callback();
    host::Log::info("Interstitial is not ready yet.");
    return;
  }
  adDisplayedTime = now;
  interstitialCallback_ = callback;
  holdGame(true);  // from the request on: a refused show releases it through displayFailed
  service()->show(host::AdFormat::Interstitial, interstitialUnit_, "AD_INTERISTIAL");
}

bool AdsScript::CheckRewardBasedVideo() const {
  host::AdMediation* ads = service();
  return ads && ads->isReady(host::AdFormat::Rewarded, rewardedUnit_);
}

float AdsScript::TimeWaitingNextWatch() const {
  // Zero or negative means the wait is over: 60 seconds after the last start, 90 - 60 leaves 30.
  // ShowRewardBasedVideo does not enforce it.
  return timePerWatch - (realSeconds() - lastTimeWatch);
}

void AdsScript::ShowRewardBasedVideo(std::function<void()> action, std::function<void()> dismissCallback) {
  if (!CheckRewardBasedVideo()) return;
  lastTimeWatch = realSeconds();
  rewardVideoAction_ = std::move(action);
  rewardDismissAction_ = std::move(dismissCallback);
  isUpdate = false;
  dismissDue_ = false;
  holdGame(true);
  service()->show(host::AdFormat::Rewarded, rewardedUnit_, "AD_REWARDED");
}
