#include <gtest/gtest.h>

#include "support/Scratch.h"

#include "host/ads/HouseAdService.h"
#include "host/core/Log.h"

using namespace host;

namespace {

constexpr const char* kKey = "test-sdk-key_0123";
constexpr const char* kInterstitial = "0123456789abcdef";
constexpr const char* kRewarded = "fedcba9876543210";
constexpr const char* kBanner = "00112233aabbccdd";

AdSettings testSettings() {
  AdSettings s;
  s.sdkKey = kKey;
  s.networkName = "TestNet";
  s.interstitialAdUnitId = kInterstitial;
  s.rewardedAdUnitId = kRewarded;
  s.bannerAdUnitId = kBanner;
  s.fillRate = 1.0;
  s.loadLatencySeconds = 0.5;
  s.rewardedCountdownSeconds = 5.0;
  s.headlessCloseSeconds = 1.0;
  s.closeDelaySeconds = 0;  // the close countdown has a test of its own
  s.rewardLabel = "coins";
  s.rewardAmount = 3;
  s.rewardedRevenue = 0.02;
  return s;
}

// Writes every callback as a short line, so a test compares the whole story at once.
struct Recorder {
  std::vector<std::string> lines;
  // Not parallel to lines: a failed load adds a line but no info, and take() empties only the
  // lines. Tests therefore read the last entry with back().
  std::vector<AdInfo> infos;

  // The callbacks hold a pointer to this recorder, so it must outlive any service that can still
  // deliver to it. The name is captured by value because it ends with each loop pass.
  void attach(AdMediation& ads) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      const std::string name(adFormatName(f));
      AdCallbacks cb;
      cb.loaded = [this, name](const AdInfo& i) { note(name + " loaded", i); };
      cb.loadFailed = [this, name](const std::string& unit, const AdError& e) {
        lines.push_back(name + " load failed " + std::to_string(e.code) + " " + unit);
      };
      cb.displayFailed = [this, name](const AdInfo& i, const AdError& e) {
        note(name + " display failed " + std::to_string(e.code), i);
      };
      cb.displayed = [this, name](const AdInfo& i) { note(name + " displayed", i); };
      cb.clicked = [this, name](const AdInfo& i) { note(name + " clicked", i); };
      cb.hidden = [this, name](const AdInfo& i) { note(name + " hidden", i); };
      cb.rewardReceived = [this, name](const AdInfo& i, const AdReward& r) {
        note(name + " reward " + r.label + " x" + std::to_string(r.amount), i);
      };
      cb.revenuePaid = [this, name](const AdInfo& i) { note(name + " revenue", i); };
      ads.setCallbacks(f, cb);
    }
  }
  void note(std::string line, const AdInfo& info) {
    lines.push_back(std::move(line));
    infos.push_back(info);
  }
  // Returns the lines and leaves the list empty, so each check sees only what happened since the
  // one before.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

class HouseAdsTest : public ::testing::Test {
 protected:
  test::CapturedLog capturedLog_;
  // A service that is initialised, with the recorder attached.
  std::unique_ptr<HouseAdService> ready(AdSettings s = testSettings(), HouseAdOptions o = {}) {
    // The key has to be set before initialize(), and initialisation completes only in an update.
    // An update of 0 seconds is enough for that and uses up no time.
    auto ads = std::make_unique<HouseAdService>(std::move(s), o);
    recorder.attach(*ads);
    ads->setSdkKey(kKey);
    ads->initialize({});
    ads->update(0);
    EXPECT_TRUE(ads->isInitialized());
    return ads;
  }
  // Loads one ad of a format and waits out the latency.
  void loadNow(HouseAdService& ads, AdFormat f, const char* unit) {
    ads.load(f, unit);
    // This equals the load latency in testSettings(); with a longer latency the ad would not be
    // ready here. The "loaded" line is then dropped so tests start with an empty record.
    ads.update(0.5f);
    recorder.take();
  }
  Recorder recorder;
};

TEST_F(HouseAdsTest, InitialisationNeedsTheConfiguredKeyAndReportsDone) {
  struct Case {
    const char* key;
    bool initialises;
  };
  // An empty key and a wrong key both leave the service uninitialised, with one log message and no
  // completion call.
  for (const Case c : {Case{"", false}, Case{"some-other-key", false}, Case{kKey, true}}) {
    Log::clearCaptured();
    HouseAdService ads(testSettings());
    int done = 0;
    ads.setSdkKey(c.key);
    ads.initialize([&] { ++done; });
    EXPECT_FALSE(ads.isInitialized()) << "ready only from the next update";
    ads.update(0.016f);
    // The second update shows that completion is reported once and not on each frame.
    ads.update(0.016f);
    EXPECT_EQ(ads.isInitialized(), c.initialises) << c.key;
    EXPECT_EQ(done, c.initialises ? 1 : 0);
    EXPECT_EQ(Log::captured().size(), c.initialises ? 0u : 1u);
  }
}

TEST_F(HouseAdsTest, LoadsAnswerAfterTheLatencyAndBadRequestsFail) {
  // This service is never initialised, so its load fails with -1 instead of waiting for a later
  // start.
  HouseAdService cold(testSettings());
  recorder.attach(cold);
  cold.load(AdFormat::Interstitial, kInterstitial);
  cold.update(1);
  EXPECT_EQ(recorder.take(), Lines{"interstitial load failed -1 0123456789abcdef"});

  auto ads = ready();
  // An id that is not the configured one for its format fails with -2, and without waiting for the
  // latency: the answer is there after 0.4 seconds.
  ads->load(AdFormat::Rewarded, "not-our-unit");
  ads->load(AdFormat::Interstitial, kInterstitial);
  ads->load(AdFormat::Interstitial, kInterstitial);  // a second request while loading changes nothing
  ads->update(0.4f);
  EXPECT_EQ(recorder.take(), Lines{"rewarded load failed -2 not-our-unit"});
  EXPECT_FALSE(ads->isReady(AdFormat::Interstitial, kInterstitial));
  // Completes the 0.5 seconds. The single "loaded" line also shows that the repeated request
  // neither restarted the wait nor queued another answer.
  ads->update(0.1f);
  EXPECT_EQ(recorder.take(), Lines{"interstitial loaded"});
  EXPECT_TRUE(ads->isReady(AdFormat::Interstitial, kInterstitial));
  // Readiness belongs to the pair of format and unit, so the rewarded id is not ready as an
  // interstitial.
  EXPECT_FALSE(ads->isReady(AdFormat::Interstitial, kRewarded));
  EXPECT_EQ(recorder.infos.back().adUnitId, kInterstitial);
  EXPECT_EQ(recorder.infos.back().networkName, "TestNet");
}

TEST_F(HouseAdsTest, FillRateAndInjectedLoadFailures) {
  AdSettings empty = testSettings();
  // A fill rate of 0 means the request works but no ad is available, reported as 204. An injected
  // failure instead carries the code from the settings.
  empty.fillRate = 0;
  auto noFill = ready(empty);
  noFill->load(AdFormat::Rewarded, kRewarded);
  noFill->update(0.5f);
  EXPECT_EQ(recorder.take(), Lines{"rewarded load failed 204 fedcba9876543210"});

  AdSettings failing = testSettings();
  failing.loadFailureRate = 1;
  failing.loadFailureCode = -1009;
  auto broken = ready(failing);
  broken->load(AdFormat::Interstitial, kInterstitial);
  broken->update(0.5f);
  EXPECT_EQ(recorder.take(), Lines{"interstitial load failed -1009 0123456789abcdef"});
  EXPECT_FALSE(broken->isReady(AdFormat::Interstitial, kInterstitial));
}

TEST_F(HouseAdsTest, ChanceDecisionsFollowTheSeed) {
  AdSettings half = testSettings();
  half.fillRate = 0.5;
  // Plays 64 load rounds with a given seed and returns one character for each answer, '1' for
  // filled and '0' for not.
  auto outcomes = [&](std::uint64_t seed) {
    HouseAdService ads(half, {.seed = seed});
    std::string results;
    AdCallbacks cb;
    cb.loaded = [&](const AdInfo&) { results += '1'; };
    cb.loadFailed = [&](const std::string&, const AdError&) { results += '0'; };
    ads.setCallbacks(AdFormat::Interstitial, cb);
    ads.setSdkKey(kKey);
    ads.initialize({});
    ads.update(0);
    for (int i = 0; i < 64; ++i) {
      ads.load(AdFormat::Interstitial, kInterstitial);
      ads.update(0.5f);
      // A filled ad is shown and closed so that the next round begins with nothing loaded and no
      // card in the way.
      if (ads.isReady(AdFormat::Interstitial, kInterstitial)) {
        ads.show(AdFormat::Interstitial, kInterstitial);
        ads.pressClose();
      }
    }
    return results;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
  const auto filled = std::count(first.begin(), first.end(), '1');
  // At a rate of one half, 32 of 64 are expected with a standard deviation of 4, so these bounds
  // lie four deviations out on either side.
  EXPECT_GT(filled, 16);
  EXPECT_LT(filled, 48);
}

TEST_F(HouseAdsTest, AnInterstitialCardShowsPaysTakesClicksAndClosesByItsButton) {
  auto ads = ready();
  loadNow(*ads, AdFormat::Interstitial, kInterstitial);
  ads->show(AdFormat::Interstitial, kInterstitial, "AD_INTERISTIAL");
  EXPECT_FALSE(ads->isReady(AdFormat::Interstitial, kInterstitial)) << "a shown ad is used up";
  // Held by reference, so the checks further down see the current state and not a copy from this
  // moment.
  const HouseAdView& v = ads->view();
  EXPECT_TRUE(v.cardVisible);
  EXPECT_EQ(v.cardKind, AdFormat::Interstitial);
  EXPECT_EQ(v.title, testSettings().interstitialTitle);

  // The card is visible at once, but its callbacks wait for the next update, with the display
  // reported before the revenue.
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), (Lines{"interstitial displayed", "interstitial revenue"}));
  const AdInfo& paid = recorder.infos.back();
  EXPECT_EQ(paid.revenue, testSettings().interstitialRevenue);
  EXPECT_EQ(paid.placement, "AD_INTERISTIAL");
  EXPECT_EQ(paid.adUnitId, kInterstitial);
  EXPECT_EQ(paid.networkName, "TestNet");

  // The result tells whether the ad took the tap. Both taps are taken, yet only the one on the
  // card counts as a click.
  EXPECT_TRUE(ads->tapAt(640, 400));  // on the card: a click
  EXPECT_TRUE(ads->tapAt(20, 20));    // beside it: swallowed, the card covers the game
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), Lines{"interstitial clicked"});
  ads->update(100);
  EXPECT_TRUE(v.cardVisible) << "only the close button closes it outside headless runs";

  // The button is found through the view, so the test does not depend on the card's layout. The
  // copy keeps its position whatever closing does to the view.
  const Rect close = v.closeButton;
  EXPECT_TRUE(ads->tapAt(close.x + close.w / 2, close.y + close.h / 2));
  EXPECT_FALSE(v.cardVisible);
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), Lines{"interstitial hidden"});
  // With the card gone, taps are left to the game and there is nothing more to close.
  EXPECT_FALSE(ads->tapAt(640, 400));
  EXPECT_FALSE(ads->pressClose());
}

TEST_F(HouseAdsTest, ARewardedCardGrantsItsRewardOnlyAfterTheCountdown) {
  auto ads = ready();
  loadNow(*ads, AdFormat::Rewarded, kRewarded);
  ads->show(AdFormat::Rewarded, kRewarded, "AD_REWARDED");
  const HouseAdView& v = ads->view();
  EXPECT_EQ(v.cardKind, AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(v.countdownSecondsLeft, 5.0f);
  ads->update(2.0f);
  EXPECT_FLOAT_EQ(v.countdownSecondsLeft, 3.0f);
  // 2.0 and 2.9 seconds leave 0.1 of the 5, so the reward is still outstanding; the next 0.1
  // completes it.
  ads->update(2.9f);
  EXPECT_FALSE(v.rewardEarned);
  EXPECT_EQ(recorder.take(), (Lines{"rewarded displayed", "rewarded revenue"}));
  EXPECT_EQ(recorder.infos.back().revenue, 0.02);

  ads->update(0.1f);
  EXPECT_TRUE(v.rewardEarned);
  EXPECT_EQ(v.countdownSecondsLeft, 0.0f);
  EXPECT_EQ(recorder.take(), Lines{"rewarded reward coins x3"});
  ads->update(1.0f);
  EXPECT_TRUE(recorder.take().empty()) << "the reward is granted once";

  // Earning the reward does not close the card; outside headless runs that still takes a press.
  EXPECT_TRUE(ads->pressClose());
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), Lines{"rewarded hidden"});
}

TEST_F(HouseAdsTest, ClosingARewardedCardEarlyForfeitsTheReward) {
  auto ads = ready();
  loadNow(*ads, AdFormat::Rewarded, kRewarded);
  ads->show(AdFormat::Rewarded, kRewarded);
  ads->update(4.0f);
  ads->pressClose();
  // Far more than the 1 second that was left passes after closing, which shows that the countdown
  // does not run on behind a closed card.
  ads->update(10.0f);
  EXPECT_EQ(recorder.take(), (Lines{"rewarded displayed", "rewarded revenue", "rewarded hidden"}));
}

// Three causes have their own codes: the injected failure uses the one from the settings, showing
// with nothing loaded gives -3, and showing while another card is up gives -4.
TEST_F(HouseAdsTest, DisplayFailures) {
  AdSettings failing = testSettings();
  failing.displayFailureRate = 1;
  failing.displayFailureCode = -23;
  auto ads = ready(failing);
  loadNow(*ads, AdFormat::Interstitial, kInterstitial);
  ads->show(AdFormat::Interstitial, kInterstitial);
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), Lines{"interstitial display failed -23"});
  EXPECT_FALSE(ads->view().cardVisible);
  EXPECT_FALSE(ads->isReady(AdFormat::Interstitial, kInterstitial)) << "a failed ad must be loaded again";

  auto fine = ready();
  fine->show(AdFormat::Rewarded, kRewarded);  // nothing loaded
  fine->update(0);
  EXPECT_EQ(recorder.take(), Lines{"rewarded display failed -3"});
  loadNow(*fine, AdFormat::Interstitial, kInterstitial);
  loadNow(*fine, AdFormat::Rewarded, kRewarded);
  fine->show(AdFormat::Interstitial, kInterstitial);
  fine->show(AdFormat::Rewarded, kRewarded);  // a card is already up
  fine->update(0.016f);
  EXPECT_EQ(recorder.take(), (Lines{"interstitial displayed", "interstitial revenue", "rewarded display failed -4"}));
  // An ad refused because of another card is kept, whereas one whose display failed is used up.
  EXPECT_TRUE(fine->isReady(AdFormat::Rewarded, kRewarded)) << "the refused ad is still there";
}

TEST_F(HouseAdsTest, HeadlessCardsCloseByThemselves) {
  auto ads = ready(testSettings(), {.headless = true});
  loadNow(*ads, AdFormat::Interstitial, kInterstitial);
  ads->show(AdFormat::Interstitial, kInterstitial);
  ads->update(0.9f);
  EXPECT_TRUE(ads->view().cardVisible);
  // Reaches the 1 second close delay. The "hidden" line arrives in this same update, unlike after
  // a press, where it waits for the next one.
  ads->update(0.1f);
  EXPECT_FALSE(ads->view().cardVisible);
  EXPECT_EQ(recorder.take(), (Lines{"interstitial displayed", "interstitial revenue", "interstitial hidden"}));

  loadNow(*ads, AdFormat::Rewarded, kRewarded);
  ads->show(AdFormat::Rewarded, kRewarded);
  // The limit of 400 frames is about 6.7 seconds, enough for the 5 second countdown and the 1
  // second close delay, and it ends the loop if the card never closes.
  for (int frame = 0; frame < 400 && ads->view().cardVisible; ++frame) ads->update(1.0f / 60);
  EXPECT_FALSE(ads->view().cardVisible);
  EXPECT_EQ(recorder.take(),
            (Lines{"rewarded displayed", "rewarded revenue", "rewarded reward coins x3", "rewarded hidden"}));
}

TEST_F(HouseAdsTest, TheBannerSitsAtTheChosenEdgeAndShowsOnceLoaded) {
  auto ads = ready();
  ads->showBanner(kBanner);  // not created yet: ignored with a warning
  EXPECT_EQ(Log::countContaining("was not created"), 1);

  // Creating a banner also starts its loading, so no load call follows. A show request made
  // meanwhile is remembered and carried out when the ad arrives.
  ads->createBanner(kBanner, BannerPosition::BottomCenter);
  ads->setBannerBackgroundColor(kBanner, Color::black());
  ads->showBanner(kBanner);
  const HouseAdView& v = ads->view();
  EXPECT_FALSE(v.bannerVisible) << "still loading";
  ads->update(0.5f);
  EXPECT_TRUE(v.bannerVisible);
  EXPECT_EQ(recorder.take(), (Lines{"banner loaded", "banner displayed", "banner revenue"}));
  // The checks use the centre and the bottom edge, so they hold for any banner size: centred at
  // 640 and touching 720.
  EXPECT_EQ(v.banner.x + v.banner.w / 2, 640.0f);
  EXPECT_EQ(v.banner.y + v.banner.h, 720.0f);
  EXPECT_EQ(v.bannerColor, Color::black());

  EXPECT_TRUE(ads->tapAt(640, 700));
  // The banner covers only its strip, so a tap higher up passes to the game, unlike with a full
  // card.
  EXPECT_FALSE(ads->tapAt(640, 300));
  ads->update(0.016f);
  EXPECT_EQ(recorder.take(), Lines{"banner clicked"});

  ads->hideBanner(kBanner);
  EXPECT_FALSE(v.bannerVisible);
  EXPECT_FALSE(ads->tapAt(640, 700)) << "a hidden banner takes no taps";
  ads->show(AdFormat::Banner, kBanner);  // same as showBanner; a loaded banner appears at once
  EXPECT_TRUE(v.bannerVisible);

  // Creating the same banner again with another position moves it, here to the top edge.
  ads->createBanner(kBanner, BannerPosition::TopCenter);
  EXPECT_EQ(v.banner.y, 0.0f);
}

// A handler may start new work while the service is still delivering callbacks. The service must
// cope with that, since asking for the next ad on close is the normal pattern.
TEST_F(HouseAdsTest, CallbacksMayCallBackIntoTheService) {
  auto ads = ready();
  AdCallbacks cb;
  int loads = 0;
  cb.loaded = [&](const AdInfo&) { ++loads; };
  // Reload the next ad from inside the close callback, as the game's adapter does.
  cb.hidden = [&](const AdInfo&) { ads->load(AdFormat::Interstitial, kInterstitial); };
  ads->setCallbacks(AdFormat::Interstitial, cb);
  ads->load(AdFormat::Interstitial, kInterstitial);
  ads->update(0.5f);
  ads->show(AdFormat::Interstitial, kInterstitial);
  ads->pressClose();
  // Delivers "hidden", whose handler requests the second ad; the next update waits out that ad's
  // latency and brings the count to 2.
  ads->update(0.016f);
  ads->update(0.5f);
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(ads->isReady(AdFormat::Interstitial, kInterstitial));
}

TEST(Ads, TheInstalledServiceIsReachableAndRemovable) {
  // The installed service is shared by the whole program, so this holds only if no earlier test
  // left one behind. The uninstall below restores that state.
  EXPECT_EQ(Ads::mediation(), nullptr);
  // Ownership passes to Ads, and the returned reference has the concrete type, so callers can
  // reach functions that the general interface lacks.
  HouseAdService& house = Ads::install(std::make_unique<HouseAdService>(AdSettings{}));
  EXPECT_EQ(Ads::mediation(), &house);
  Ads::uninstall();
  EXPECT_EQ(Ads::mediation(), nullptr);
}

}  // namespace
