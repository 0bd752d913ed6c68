#pragma once
// The ads facade as the game flow sees it. Until the real facade exists (ads/AdsScript.h) this
// stand-in answers that no advertisement is ready, so every death without enough coins is final
// and no interstitial interrupts the flow. Once ads/AdsScript.h exists it is used instead.
#if __has_include("ads/AdsScript.h")
#include "ads/AdsScript.h"
#else
#define FLOW_ADS_STAND_IN 1
#include <functional>

#include "host/core/Component.h"

class AdsScript : public host::Component {
 public:
  static inline host::Ref<AdsScript> instance;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance.get() == this) instance.reset();
  }

  bool CanShowInterstitial() const { return false; }
  // Nothing is shown, so the callback (if any) runs at once and the flow goes on.
  void ShowInterstitial(const std::function<void()>& callback = {}) {
    if (callback) callback();
  }
  bool CheckRewardBasedVideo() const { return false; }
};
#endif
