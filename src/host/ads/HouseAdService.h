#pragma once
// The built-in ad service: the game's own "house" ads, shown without any outside SDK. Full-screen
// cards (interstitial and rewarded) cover the game until closed by their close button; a rewarded
// card grants its reward once its countdown has run out, and closing it earlier forfeits the
// reward. A banner strip sits at the top or bottom edge. Fill rate, load latency and injected
// failures come from AdSettings, and every chance decision from a generator seeded at
// construction, so a run with the same seed and inputs behaves the same.
//
// It draws nothing itself: view() says what to draw, in 1280x720 reference coordinates with the
// origin at the top left and y pointing down (as touches arrive), and pressClose() / tapAt() take
// the player's input. An interstitial's close button first counts down closeDelaySeconds; a
// rewarded card may be closed at once (forfeiting the reward). In headless runs cards close by themselves: an interstitial
// headlessCloseSeconds after it appeared, a rewarded card that long after its reward.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "host/ads/AdMediation.h"
#include "host/ads/AdSettings.h"

namespace host {

struct HouseAdView {
  bool cardVisible = false;
  AdFormat cardKind = AdFormat::Interstitial;
  std::string title;
  float countdownSecondsLeft = 0;  // rewarded: time until the reward is earned
  float closeSecondsLeft = 0;      // time until the close button works (0: it does now)
  bool rewardEarned = false;
  Rect card;
  Rect closeButton;
  bool bannerVisible = false;
  Rect banner;
  Color bannerColor = Color::black();
};

struct HouseAdOptions {
  std::uint64_t seed = 1;
  bool headless = false;
};

class HouseAdService final : public AdMediation {
 public:
  // Reference layout of the cards and the banner (1280x720, y down).
  static constexpr Rect kCardRect{200, 100, 880, 520};
  static constexpr Rect kCloseButtonRect{1000, 116, 64, 64};
  static constexpr float kBannerWidth = 728;
  static constexpr float kBannerHeight = 90;

  explicit HouseAdService(AdSettings settings, HouseAdOptions options = {});

  void setSdkKey(std::string key) override { sdkKey_ = std::move(key); }
  void initialize(std::function<void()> done) override;
  bool isInitialized() const override { return initialized_; }
  void setCallbacks(AdFormat format, AdCallbacks callbacks) override;
  void load(AdFormat format, const std::string& adUnitId) override;
  bool isReady(AdFormat format, const std::string& adUnitId) const override;
  void show(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) override;
  void createBanner(const std::string& adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  void update(float unscaledDeltaSeconds) override;

  const HouseAdView& view() const { return view_; }
  // Closes the card on screen; false when there is none or its close countdown still runs.
  bool pressClose();
  // A tap in reference coordinates. A card on screen takes every tap (the close button closes it,
  // the rest of it counts as a click); otherwise a tap on the banner is a banner click. Gives
  // whether the tap was taken, so the game ignores it.
  bool tapAt(float x, float y);

  const AdSettings& settings() const { return settings_; }

 private:
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    double secondsToAnswer = 0;
  };
  enum class EventKind { Initialized, Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, Reward, Revenue };
  struct Event {
    EventKind kind;
    AdInfo info;
    AdError error;
  };
  struct Card {
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    double secondsShown = 0;
  };

  static int index(AdFormat format) { return static_cast<int>(format); }
  AdInfo info(AdFormat format, const std::string& placement = {}) const;
  static Rect bannerRect(BannerPosition position);
  bool knownUnit(AdFormat format, const std::string& adUnitId) const;
  void queue(EventKind kind, AdInfo info, AdError error = {});
  void fail(EventKind kind, AdFormat format, const std::string& adUnitId, const std::string& placement, int code,
            std::string message);
  double roll();
  void startLoad(AdFormat format);
  void answerLoads(float dt);
  void advanceCard(float dt);
  void closeCard();
  void bannerAppears();
  void deliver();

  AdSettings settings_;
  HouseAdOptions options_;
  std::mt19937_64 random_;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::function<void()> initializedCallback_;
  std::array<AdCallbacks, 3> callbacks_;
  std::array<Slot, 3> slots_;
  bool bannerCreated_ = false;
  bool bannerWanted_ = false;
  std::optional<Card> card_;
  std::vector<Event> pending_;
  std::vector<Event> delivering_;
  HouseAdView view_;
};

}  // namespace host
