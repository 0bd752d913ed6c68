#include "host/ads/HouseAdService.h"

#include <algorithm>

#include "host/core/Log.h"

namespace host {
namespace {
// Frame times arrive as floats, and their sums fall a hair short of round numbers (0.9f + 0.1f is
// below 1): anything due within this much counts as due.
constexpr double kDueSlackSeconds = 1e-4;
}  // namespace

HouseAdService::HouseAdService(AdSettings settings, HouseAdOptions options)
    : settings_(std::move(settings)), options_(options), random_(options.seed) {
  // Events are few per frame; reserving keeps a quiet frame free of allocations.
  pending_.reserve(16);
  // The two lists are swapped on each delivery, so both need the room.
  delivering_.reserve(16);
  view_.card = kCardRect;
  view_.closeButton = kCloseButtonRect;
  view_.banner = bannerRect(BannerPosition::BottomCenter);
}

// Centred across the 1280 width: (1280 - 728) / 2 puts the left edge at 276. At the bottom the top
// edge is 720 - 90 = 630.
Rect HouseAdService::bannerRect(BannerPosition position) {
  const float x = (1280.0f - kBannerWidth) * 0.5f;
  const float y = position == BannerPosition::TopCenter ? 0.0f : 720.0f - kBannerHeight;
  return {x, y, kBannerWidth, kBannerHeight};
}

// Revenue stays 0 here; just the Revenue events get an amount, filled in by their callers.
AdInfo HouseAdService::info(AdFormat format, const std::string& placement) const {
  return AdInfo{format, settings_.adUnitId(format), settings_.networkName, placement, 0.0};
}

// An ad unit missing from the settings has an empty id, so without the first test an empty
// argument would match it.
bool HouseAdService::knownUnit(AdFormat format, const std::string& adUnitId) const {
  return !adUnitId.empty() && adUnitId == settings_.adUnitId(format);
}

void HouseAdService::queue(EventKind kind, AdInfo adInfo, AdError error) {
  pending_.push_back(Event{kind, std::move(adInfo), std::move(error)});
}

void HouseAdService::fail(EventKind kind, AdFormat format, const std::string& adUnitId, const std::string& placement,
                          int code, std::string message) {
  AdInfo adInfo = info(format, placement);
  adInfo.adUnitId = adUnitId;  // the caller's id, even when it is not a known one
  queue(kind, std::move(adInfo), AdError{code, std::move(message)});
}

// Uniform in [0, 1), the same sequence on every platform for one seed.
double HouseAdService::roll() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// The callback is stored first and runs from deliver(), not from here. When the key is refused
// nothing is queued, so it does not run, and initialize() can be called again after another key is
// set. Once initialised, a further call just queues the event again for the new callback.
void HouseAdService::initialize(std::function<void()> done) {
  initializedCallback_ = std::move(done);
  if (initialized_) {
    queue(EventKind::Initialized, {});
    return;
  }
  if (sdkKey_.empty()) {
    Log::error("House ads: no SDK key was set; ads stay off");
    return;
  }
  if (sdkKey_ != settings_.sdkKey) {
    Log::error("House ads: the SDK key is not the configured one; ads stay off");
    return;
  }
  // The switch to initialised waits for the next update(); until then load() and show() still
  // refuse.
  initializing_ = true;
}

void HouseAdService::setCallbacks(AdFormat format, AdCallbacks callbacks) {
  callbacks_[index(format)] = std::move(callbacks);
}

// Refusals come back as queued LoadFailed events, so the caller hears of them in update() and not
// inside this call.
void HouseAdService::load(AdFormat format, const std::string& adUnitId) {
  if (!initialized_)
    return fail(EventKind::LoadFailed, format, adUnitId, {}, AdErrorCode::kNotInitialized, "not initialised");
  if (!knownUnit(format, adUnitId))
    return fail(EventKind::LoadFailed, format, adUnitId, {}, AdErrorCode::kUnknownAdUnit, "unknown ad unit");
  if (format == AdFormat::Banner && !bannerCreated_)
    return fail(EventKind::LoadFailed, format, adUnitId, {}, AdErrorCode::kNotReady, "the banner was not created");
  startLoad(format);
}

// A load while one is under way or an ad is waiting changes nothing, as with real networks.
void HouseAdService::startLoad(AdFormat format) {
  Slot& slot = slots_[index(format)];
  if (slot.state != SlotState::Empty) return;
  slot.state = SlotState::Loading;
  // answerLoads() counts this down, so even a latency of 0 is answered in the next update() and
  // not here.
  slot.secondsToAnswer = settings_.loadLatencySeconds;
}

bool HouseAdService::isReady(AdFormat format, const std::string& adUnitId) const {
  return knownUnit(format, adUnitId) && slots_[index(format)].state == SlotState::Ready;
}

void HouseAdService::show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  if (format == AdFormat::Banner) return showBanner(adUnitId);
  auto refuse = [&](int code, const char* why) {
    fail(EventKind::DisplayFailed, format, adUnitId, placement, code, why);
  };
  if (!initialized_) return refuse(AdErrorCode::kNotInitialized, "not initialised");
  if (!knownUnit(format, adUnitId)) return refuse(AdErrorCode::kUnknownAdUnit, "unknown ad unit");
  if (card_) return refuse(AdErrorCode::kAlreadyShowing, "another ad is on screen");
  Slot& slot = slots_[index(format)];
  if (slot.state != SlotState::Ready) return refuse(AdErrorCode::kNotReady, "no ad is loaded");
  slot.state = SlotState::Empty;  // an ad is shown once, whether it makes it to the screen or not
  if (roll() < settings_.displayFailureRate) return refuse(settings_.displayFailureCode, "display failed");

  card_ = Card{format, placement, 0.0};
  view_.cardVisible = true;
  view_.cardKind = format;
  view_.title = format == AdFormat::Rewarded ? settings_.rewardedTitle : settings_.interstitialTitle;
  view_.rewardEarned = false;
  view_.countdownSecondsLeft = format == AdFormat::Rewarded ? static_cast<float>(settings_.rewardedCountdownSeconds) : 0;
  view_.closeSecondsLeft = format == AdFormat::Interstitial ? static_cast<float>(settings_.closeDelaySeconds) : 0;
  queue(EventKind::Displayed, info(format, placement));
  AdInfo paid = info(format, placement);
  paid.revenue = settings_.revenue(format);
  queue(EventKind::Revenue, std::move(paid));
}

// Creating does not show: the banner appears once it is loaded and showBanner() has asked for it,
// in either order. Calling this again moves the strip, while startLoad() leaves a load under way
// or a ready banner alone.
void HouseAdService::createBanner(const std::string& adUnitId, BannerPosition position) {
  if (!initialized_)
    return fail(EventKind::LoadFailed, AdFormat::Banner, adUnitId, {}, AdErrorCode::kNotInitialized,
                "not initialised");
  if (!knownUnit(AdFormat::Banner, adUnitId))
    return fail(EventKind::LoadFailed, AdFormat::Banner, adUnitId, {}, AdErrorCode::kUnknownAdUnit,
                "unknown ad unit");
  bannerCreated_ = true;
  view_.banner = bannerRect(position);
  startLoad(AdFormat::Banner);
}

void HouseAdService::setBannerBackgroundColor(const std::string& adUnitId, Color color) {
  if (!knownUnit(AdFormat::Banner, adUnitId)) {
    Log::warning("House ads: background colour for unknown banner ad unit \"" + adUnitId + "\" ignored");
    return;
  }
  view_.bannerColor = color;
}

void HouseAdService::showBanner(const std::string& adUnitId) {
  if (!knownUnit(AdFormat::Banner, adUnitId) || !bannerCreated_) {
    Log::warning("House ads: show for banner ad unit \"" + adUnitId + "\" that was not created ignored");
    return;
  }
  bannerWanted_ = true;
  // If the load is still running, answerLoads() sees bannerWanted_ and shows the banner on
  // arrival. The visibility test keeps repeated calls from queueing Displayed and Revenue again.
  // Showing leaves the slot Ready, so a hidden banner can return without a new load.
  if (slots_[index(AdFormat::Banner)].state == SlotState::Ready && !view_.bannerVisible) bannerAppears();
}

void HouseAdService::hideBanner(const std::string& adUnitId) {
  if (!knownUnit(AdFormat::Banner, adUnitId)) return;
  // Cleared as well as the visible flag, or a load still under way would bring the banner back.
  bannerWanted_ = false;
  view_.bannerVisible = false;
}

void HouseAdService::bannerAppears() {
  view_.bannerVisible = true;
  queue(EventKind::Displayed, info(AdFormat::Banner));
  AdInfo paid = info(AdFormat::Banner);
  paid.revenue = settings_.bannerRevenue;
  queue(EventKind::Revenue, std::move(paid));
}

bool HouseAdService::pressClose() {
  if (!card_ || view_.closeSecondsLeft > 0) return false;
  closeCard();
  return true;
}

bool HouseAdService::tapAt(float x, float y) {
  const Vec2 point{x, y};
  if (card_) {
    if (kCloseButtonRect.contains(point))
      pressClose();
    else if (kCardRect.contains(point))
      queue(EventKind::Clicked, info(card_->format, card_->placement));
    return true;  // the card covers the game: no tap gets through
  }
  if (view_.bannerVisible && view_.banner.contains(point)) {
    queue(EventKind::Clicked, info(AdFormat::Banner));
    return true;
  }
  return false;
}

void HouseAdService::closeCard() {
  queue(EventKind::Hidden, info(card_->format, card_->placement));
  card_.reset();
  view_.cardVisible = false;
  view_.countdownSecondsLeft = 0;
  view_.closeSecondsLeft = 0;
}

void HouseAdService::update(float unscaledDeltaSeconds) {
  const float dt = unscaledDeltaSeconds > 0 ? unscaledDeltaSeconds : 0;  // also catches NaN
  if (initializing_) {
    initializing_ = false;
    initialized_ = true;
    queue(EventKind::Initialized, {});
  }
  // Delivery comes last so that what the two steps before it queue goes out in the same frame.
  answerLoads(dt);
  advanceCard(dt);
  deliver();
}

void HouseAdService::answerLoads(float dt) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
    Slot& slot = slots_[index(format)];
    if (slot.state != SlotState::Loading) continue;
    slot.secondsToAnswer -= dt;
    if (slot.secondsToAnswer > kDueSlackSeconds) continue;
    // Both chances are drawn every time, so one setting never shifts the other's sequence.
    const double failure = roll();
    const double fill = roll();
    // Failure is tested first and wins over the fill chance. With a fillRate of 0.9 a draw of 0.42
    // gives an ad and 0.93 gives no fill.
    if (failure < settings_.loadFailureRate) {
      slot.state = SlotState::Empty;
      fail(EventKind::LoadFailed, format, settings_.adUnitId(format), {}, settings_.loadFailureCode, "load failed");
    } else if (fill >= settings_.fillRate) {
      slot.state = SlotState::Empty;
      fail(EventKind::LoadFailed, format, settings_.adUnitId(format), {}, AdErrorCode::kNoFill, "no fill");
    } else {
      slot.state = SlotState::Ready;
      queue(EventKind::Loaded, info(format));
      // Queued after Loaded, so listeners hear of the load before the display.
      if (format == AdFormat::Banner && bannerWanted_) bannerAppears();
    }
  }
}

void HouseAdService::advanceCard(float dt) {
  if (!card_) return;
  card_->secondsShown += dt;
  const bool rewarded = card_->format == AdFormat::Rewarded;
  if (!rewarded) {
    const double left = settings_.closeDelaySeconds - card_->secondsShown;
    view_.closeSecondsLeft = left > kDueSlackSeconds ? static_cast<float>(left) : 0.0f;
  }
  const double countdown = settings_.rewardedCountdownSeconds;
  if (rewarded && !view_.rewardEarned) {
    view_.countdownSecondsLeft = static_cast<float>(std::max(0.0, countdown - card_->secondsShown));
    if (card_->secondsShown + kDueSlackSeconds >= countdown) {
      view_.rewardEarned = true;
      view_.countdownSecondsLeft = 0;
      queue(EventKind::Reward, info(AdFormat::Rewarded, card_->placement));
    }
  }
  if (options_.headless) {
    const double closeAt = settings_.headlessCloseSeconds + (rewarded ? countdown : 0.0);
    if (card_->secondsShown + kDueSlackSeconds >= closeAt) closeCard();
  }
}

// Callbacks run from a copy: one may replace the callbacks (or queue more events, which wait for
// the next frame) without pulling the function out from under itself.
void HouseAdService::deliver() {
  // Callbacks that queue events append to pending_, not to the list being walked, which could move
  // its elements. A callback must not call update(): the nested swap would disturb this loop.
  std::swap(pending_, delivering_);
  for (const Event& e : delivering_) {
    // Handled apart because this event belongs to no ad format, so no entry of callbacks_ applies.
    if (e.kind == EventKind::Initialized) {
      if (auto done = initializedCallback_) done();
      continue;
    }
    const AdCallbacks& cb = callbacks_[index(e.info.format)];
    switch (e.kind) {
      case EventKind::Loaded:
        if (auto f = cb.loaded) f(e.info);
        break;
      case EventKind::LoadFailed:
        if (auto f = cb.loadFailed) f(e.info.adUnitId, e.error);
        break;
      case EventKind::DisplayFailed:
        if (auto f = cb.displayFailed) f(e.info, e.error);
        break;
      case EventKind::Displayed:
        if (auto f = cb.displayed) f(e.info);
        break;
      case EventKind::Clicked:
        if (auto f = cb.clicked) f(e.info);
        break;
      case EventKind::Hidden:
        if (auto f = cb.hidden) f(e.info);
        break;
      case EventKind::Reward:
        if (auto f = cb.rewardReceived) f(e.info, AdReward{settings_.rewardLabel, settings_.rewardAmount});
        break;
      case EventKind::Revenue:
        if (auto f = cb.revenuePaid) f(e.info);
        break;
      case EventKind::Initialized:
        break;
    }
  }
  // Clearing keeps the capacity for the next swap.
  delivering_.clear();
}

}  // namespace host
