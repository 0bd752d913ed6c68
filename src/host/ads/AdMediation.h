#pragma once
// The ad-mediation service: what the game's ad adapter asks of an advertising SDK. It loads and
// shows three formats (interstitial, rewarded, banner) by ad-unit id and tells what happened
// through callbacks. Callbacks run on the main thread from update(), never from inside one of the
// calls below, so a callback may call straight back into the service. The SDK key and the ad-unit
// ids come from settings, never from code.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Math.h"

namespace host {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner".
std::string_view adFormatName(AdFormat format);

enum class BannerPosition { TopCenter, BottomCenter };

// What the service reports about an ad with each callback.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;
  std::string placement;  // as given to show(); "" when none
  double revenue = 0;     // what this impression earned, as the network reports it
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Error codes the built-in house service reports; other services bring their own.
namespace AdErrorCode {
constexpr int kNoFill = 204;
constexpr int kNotInitialized = -1;
constexpr int kUnknownAdUnit = -2;
constexpr int kNotReady = -3;
constexpr int kAlreadyShowing = -4;
}  // namespace AdErrorCode

// The callbacks of one format; any may be left empty.
struct AdCallbacks {
  std::function<void(const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const AdInfo&, const AdError&)> displayFailed;
  std::function<void(const AdInfo&)> displayed;
  std::function<void(const AdInfo&)> clicked;
  std::function<void(const AdInfo&)> hidden;
  std::function<void(const AdInfo&, const AdReward&)> rewardReceived;  // rewarded only
  std::function<void(const AdInfo&)> revenuePaid;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void setSdkKey(std::string key) = 0;
  // Starts initialisation; `done` runs once the service is ready (isInitialized() turns true).
  virtual void initialize(std::function<void()> done) = 0;
  virtual bool isInitialized() const = 0;

  // Replaces the callbacks of one format.
  virtual void setCallbacks(AdFormat format, AdCallbacks callbacks) = 0;

  // For a banner, load() reloads one made by createBanner().
  virtual void load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool isReady(AdFormat format, const std::string& adUnitId) const = 0;
  // Full-screen formats take the screen until closed; for a banner this is showBanner().
  virtual void show(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) = 0;

  // Makes the banner and starts loading it; it stays hidden until showBanner().
  virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void showBanner(const std::string& adUnitId) = 0;
  virtual void hideBanner(const std::string& adUnitId) = 0;

  // Advances the service and delivers its callbacks; the main loop calls it once per frame with
  // the unscaled frame time (ads run on while the game is paused).
  virtual void update(float unscaledDeltaSeconds) = 0;
};

// The ad service the game uses; none until the program installs one (the game then shows no ads).
class Ads {
 public:
  static AdMediation* mediation();
  // Gives the installed service back with its own type, for the program's wiring.
  template <class Service>
  static Service& install(std::unique_ptr<Service> service) {
    Service& installedService = *service;
    setMediation(std::move(service));
    return installedService;
  }
  static void uninstall() { setMediation(nullptr); }

 private:
  static void setMediation(std::unique_ptr<AdMediation> service);
};

}  // namespace host
