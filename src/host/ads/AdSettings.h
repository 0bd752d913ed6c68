#pragma once
// Settings of the built-in house-ad service, read from JSON: the shipped assets/ads.json, then the
// data folder's ads.json over it (keys present there replace, the rest stay). Layout:
//   { "sdkKey": "...", "networkName": "...",
//     "adUnits": { "interstitial": "...", "rewarded": "...", "banner": "..." },
//     "fillRate": 0.9, "loadLatencySeconds": 0.5,
//     "loadFailureRate": 0, "loadFailureCode": -100, "displayFailureRate": 0, "displayFailureCode": -200,
//     "rewardedCountdownSeconds": 5, "headlessCloseSeconds": 1, "closeDelaySeconds": 3,
//     "reward": { "label": "reward", "amount": 1 },
//     "revenue": { "interstitial": 0.002, "rewarded": 0.01, "banner": 0.0002 },
//     "titles": { "interstitial": "...", "rewarded": "..." } }
// A broken file or a wrong field gets an error line naming the file and the field; that field
// keeps its earlier value and the rest still applies. Values out of range are clamped with a
// warning; unknown keys get a warning (usually a typo).
#include <filesystem>
#include <string>
#include <string_view>

#include "host/ads/AdMediation.h"

namespace host {

struct AdSettings {
  std::string sdkKey;  // no built-in key: an ad service only runs with a configured one
  std::string networkName = "House";
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;

  double fillRate = 1.0;              // chance that a load finds an ad, 0..1
  double loadLatencySeconds = 0.5;    // time from a load request to its answer
  double loadFailureRate = 0.0;       // chance that a load fails with loadFailureCode instead
  int loadFailureCode = -100;
  double displayFailureRate = 0.0;    // chance that showing a ready ad fails with displayFailureCode
  int displayFailureCode = -200;
  double rewardedCountdownSeconds = 5.0;  // watching time before a rewarded card grants its reward
  double headlessCloseSeconds = 1.0;      // headless: a card closes itself this long after it may
  double closeDelaySeconds = 3.0;         // an interstitial's close button counts down this long first

  std::string rewardLabel = "reward";
  int rewardAmount = 1;
  double interstitialRevenue = 0.002;
  double rewardedRevenue = 0.01;
  double bannerRevenue = 0.0002;
  std::string interstitialTitle = "Ridgeline: new worlds await";
  std::string rewardedTitle = "Watch to earn your reward";

  const std::string& adUnitId(AdFormat format) const;
  double revenue(AdFormat format) const;

  // Applies JSON text over these settings; `source` names it in messages. False when the text is
  // not a JSON object at all.
  bool applyJson(std::string_view text, std::string_view source);
  // Applies a file; false (with an error line) when it cannot be read or parsed.
  bool applyFile(const std::filesystem::path& file);

  // The shipped file, then the override file over it when that one exists.
  static AdSettings load(const std::filesystem::path& shippedFile, const std::filesystem::path& overrideFile);
};

}  // namespace host
