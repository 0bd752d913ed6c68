// The continue offer: an automatic continue with a stored life, a paid one, a rewarded one and
// the countdown, with the faults of a rewarded advertisement that never pays and a double payment.
#include <gtest/gtest.h>

#include "ui/Menu_AskSaveMe.h"
#include "ui/MenuWorld.h"

namespace {

using test::MenuWorld;

// Dies in a running level and waits for the offer to open (1 s after the interstitial shown at
// the death has closed); an automatic continue closes it again within the frame.
void dieAndWaitForOffer(MenuWorld& w) {
  w.gm->GameOver(false);
  w.untilAdClosed();
  if (w.untilShown("SaveMe", 62)) return;
}

// No life and no coins in store: a death in the running level opens the offer.
void dieWithNothingStored(MenuWorld& w) {
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(0);
  w.play();
  dieAndWaitForOffer(w);
}

TEST(ContinueOffer, StoredLifeContinuesByItselfWithoutAsking) {
  MenuWorld w;
  GlobalValue::SaveLives(2);
  GlobalValue::SavedCoins(0);
  w.seconds(1);  // an advertisement becomes ready, so the death may be survived
  w.play();
  dieAndWaitForOffer(w);
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
  EXPECT_FALSE(w.shown("SaveMe"));
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::None);
  EXPECT_EQ(host::Time::timeScale(), 1);
  w.seconds(1.6f);
  EXPECT_EQ(w.gm->State, GameState::Playing);
}

TEST(ContinueOffer, UnlimitedLivesOrNoLevelMapSpendNothing) {
  for (bool unlimited : {true, false}) {
    MenuWorld w({}, /*withLevelMap=*/unlimited);
    if (w.map) w.map->playerNoLimitLife = true;
    GlobalValue::SaveLives(unlimited ? 0 : 2);
    GlobalValue::SavedCoins(500);
    w.play();
    dieAndWaitForOffer(w);
    EXPECT_EQ(GlobalValue::SaveLives(), unlimited ? 0 : 2) << (unlimited ? "unlimited map" : "no map");
    w.seconds(1.6f);
    EXPECT_EQ(w.gm->State, GameState::Playing);
  }
}

TEST(ContinueOffer, NothingToPayWithEndsTheGameOnTheNextFrame) {
  MenuWorld w({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(50);
  w.play();
  // 50 coins buy nothing and no advertisement is ready: the death is final at once.
  w.gm->GameOver(false);
  EXPECT_EQ(w.gm->State, GameState::Dead);

  // Shown anyway (a continue the game manager allowed, then the coins went): both buttons off,
  // the countdown at 0, over on the next frame.
  MenuWorld v({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(150);
  v.play();
  v.gm->GameOver(false);
  GlobalValue::SavedCoins(50);
  ASSERT_TRUE(v.untilShown("SaveMe"));
  auto* offer = v.find("SaveMe")->getComponent<Menu_AskSaveMe>();
  EXPECT_FALSE(v.button("SaveMe/Panel/Coins")->interactable);
  EXPECT_FALSE(v.button("SaveMe/Panel/Video")->interactable);
  EXPECT_EQ(offer->timerCountDown, 0);
  EXPECT_EQ(host::Time::timeScale(), 0);
  v.frames(1);
  EXPECT_EQ(v.gm->State, GameState::Dead);
  EXPECT_EQ(host::Time::timeScale(), 1);
  EXPECT_FALSE(v.shown("SaveMe"));
  const host::AnalyticsEvent* e = v.world.analytics().last("GameOver");
  ASSERT_NE(e, nullptr);
  std::vector<std::string> names;
  for (const auto& p : e->params) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"level", "reason", "version", "region", "local_time"}));
  EXPECT_EQ(std::get<std::string>(*e->find("reason")), "timerCountDown");
}

TEST(ContinueOffer, CountdownLastsOneHundredFiftyFrames) {
  MenuWorld w({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(150);
  w.play();
  dieAndWaitForOffer(w);
  ASSERT_TRUE(w.shown("SaveMe"));
  int frames = 0;
  while (w.gm->State == GameState::Waiting && frames < 1000) {
    w.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 150, 1);
  EXPECT_EQ(w.gm->State, GameState::Dead);
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
}

TEST(ContinueOffer, CountdownOfZeroEndsAtOnceWithAnEmptyRing) {
  MenuWorld w({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(150);
  w.find("SaveMe")->getComponent<Menu_AskSaveMe>()->timer = 0;
  w.play();
  dieAndWaitForOffer(w);
  w.frames(1);
  EXPECT_EQ(w.gm->State, GameState::Dead);
  EXPECT_EQ(w.find("SaveMe/Panel/Ring/Fill")->getComponent<host::UiImage>()->fillAmount, 0);
}

TEST(ContinueOffer, PaidContinueChargesOnceAndSpendsNoLife) {
  MenuWorld w({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(250);
  w.play();
  dieAndWaitForOffer(w);
  host::Button* coins = w.button("SaveMe/Panel/Coins");
  ASSERT_TRUE(coins && coins->interactable);
  // Two clicks and a call in one frame: the first wins.
  coins->click();
  coins->click();
  w.find("SaveMe")->getComponent<Menu_AskSaveMe>()->SaveByCoin();
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
  EXPECT_EQ(GlobalValue::SaveLives(), 0);
  EXPECT_FALSE(coins->interactable);
  EXPECT_EQ(host::Time::timeScale(), 1);
  w.seconds(1.6f);
  EXPECT_EQ(w.gm->State, GameState::Playing);
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
}

TEST(ContinueOffer, WatchedAdvertisementGivesThreeLivesAndContinues) {
  MenuWorld w;
  dieWithNothingStored(w);
  host::Button* video = w.button("SaveMe/Panel/Video");
  ASSERT_TRUE(video && video->interactable);
  EXPECT_EQ(w.find("SaveMe/Panel/Video/Lives")->getComponent<host::UiText>()->text, "+3");
  video->click();
  video->click();  // a second press while watching asks for nothing more
  EXPECT_TRUE(w.gm->isWatchingAd);
  auto* offer = w.find("SaveMe")->getComponent<Menu_AskSaveMe>();
  const float before = offer->timerCountDown;
  w.seconds(1.1f);  // the card's countdown runs out: the reward is granted
  w.frames(1);
  EXPECT_EQ(offer->timerCountDown, before);  // frozen while watching
  EXPECT_FALSE(w.gm->isWatchingAd);
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  w.seconds(2);
  EXPECT_EQ(w.gm->State, GameState::Playing);
  EXPECT_EQ(GlobalValue::SaveLives(), 3);  // nothing spent by the rewarded continue
}

// A body below the camera limit reports its death every frame. Once the video is on, no ad is
// ready and no coins pay: the repeats are still the same death, never the final game over.
TEST(ContinueOffer, DeathReportedEveryFrameDuringARewardedContinueIsOneDeath) {
  MenuWorld w;
  dieWithNothingStored(w);
  w.button("SaveMe/Panel/Video")->click();
  ASSERT_TRUE(w.gm->isWatchingAd);
  for (int i = 0; i < 90 && GlobalValue::SaveLives() == 0; ++i) {
    w.gm->GameOver(false);
    w.frames(1);
    ASSERT_NE(w.gm->State, GameState::Dead) << "frame " << i;
  }
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  w.seconds(2);
  EXPECT_EQ(w.gm->State, GameState::Playing);
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::None);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
}

// Closed before its reward or failed to show: the offer goes on counting instead of freezing for
// ever, and the next offer counts too.
TEST(ContinueOffer, AdvertisementWithoutRewardResumesTheCountdown) {
  struct Case {
    const char* what;
    test::AdPlan ads;
    bool closeEarly;
  } cases[] = {{"closed early", {}, true}, {"display failed", {.fillRate = 1, .displayFailureRate = 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWorld w(c.ads);
    dieWithNothingStored(w);
    w.button("SaveMe/Panel/Video")->click();
    ASSERT_TRUE(w.gm->isWatchingAd);
    w.frames(1);
    if (c.closeEarly) {
      EXPECT_TRUE(w.service->pressClose());
    }
    w.frames(3);
    EXPECT_FALSE(w.gm->isWatchingAd);
    EXPECT_EQ(GlobalValue::SaveLives(), 0);
    w.seconds(3);
    EXPECT_EQ(w.gm->State, GameState::Dead);
  }
}

TEST(ContinueOffer, AdvertisementGoneSinceTheOfferOpenedIsNotWaitedFor) {
  MenuWorld w;
  dieWithNothingStored(w);
  // Another caller used the advertisement meanwhile.
  w.ads->ShowRewardBasedVideo([] {});
  w.button("SaveMe/Panel/Video")->click();
  EXPECT_FALSE(w.gm->isWatchingAd);
  EXPECT_FALSE(w.button("SaveMe/Panel/Video")->interactable);
}

}  // namespace
