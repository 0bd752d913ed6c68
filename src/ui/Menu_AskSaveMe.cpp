#include "ui/Menu_AskSaveMe.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsScript.h"
#include "flow/GameSettings.h"
#include "flow/FlowAnalytics.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/SoundManager.h"
#include "host/analytics/Analytics.h"
#include "host/core/Time.h"
#include "host/ui/Button.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "ui/MenuManager.h"

void Menu_AskSaveMe::operations(host::OpTable<Menu_AskSaveMe>& t) {
  t("SaveByCoin", &Menu_AskSaveMe::SaveByCoin);
  t("WatchVideoAd", &Menu_AskSaveMe::WatchVideoAd);
}

void Menu_AskSaveMe::OnEnable() {
  asking_ = false;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  LevelMapType* map = LevelMapType::Instance.get();
  // Assist mode's infinite lives spends none, with or without a map.
  const bool unlimited = (map && map->playerNoLimitLife) || GameSettings::InfiniteLives();
  if (GlobalValue::SaveLives() > 0 || unlimited) {
    // Without a level map nothing is spent (a bare test scene).
    if (map && !unlimited) GlobalValue::SaveLives(GlobalValue::SaveLives() - 1);
    host::Time::setTimeScale(1);
    gm->Continue();
    return;
  }
  host::Time::setTimeScale(0);
  AdsScript* ads = AdsScript::instance.get();
  const bool coins = GlobalValue::SavedCoins() >= gm->continueCoinCost;
  const bool video = ads && ads->CheckRewardBasedVideo();
  offerButtons(coins, video);
  timerCountDown = coins || video ? timer : 0;
  if (rewardedLiveTxt) {
    // Formatted in place: GCC 12 warns (wrongly) about joining a literal with a temporary string.
    char lives[16];
    std::snprintf(lives, sizeof lives, "+%d", rewardedLive);
    rewardedLiveTxt->setText(lives);
  }
  asking_ = true;
  showCountdown();
}

void Menu_AskSaveMe::offerButtons(bool coins, bool video) {
  if (btnSaveByCoin) btnSaveByCoin->interactable = coins;
  if (btnWatchVideoAd) btnWatchVideoAd->interactable = video;
}

void Menu_AskSaveMe::showCountdown() {
  if (timerTxt) {
    // The cast drops the fraction, so 2.98 reads 2; max covers a large timeStep that overshoots to
    // -1 or below.
    std::snprintf(digits_, sizeof digits_, "%d", std::max(0, static_cast<int>(timerCountDown)));
    timerTxt->setText(digits_);
  }
  // A countdown that starts at 0 or less shows an empty ring (and ends at once).
  if (timerImage) timerImage->fillAmount = timer > 0 ? std::clamp(timerCountDown / timer, 0.0f, 1.0f) : 0.0f;
}

void Menu_AskSaveMe::Update() {
  GameManager* gm = GameManager::Instance.get();
  if (!asking_ || !gm) return;
  if (gm->isWatchingAd) return;
  // An advertisement on screen (the one shown at the death) covers the offer: wait for it.
  if (host::Time::isHeld() || (AdsScript::instance && AdsScript::instance->IsAdShowing())) return;
  timerCountDown -= timeStep;
  showCountdown();
  if (timerCountDown <= 0) TimeUp();
}

void Menu_AskSaveMe::TimeUp() {
  asking_ = false;
  if (AdsScript::instance) AdsScript::instance->VisbileBanner(true);
  if (GameManager::Instance) GameManager::Instance->GameOver(true);
  host::Time::setTimeScale(1);
  if (MenuManager::Instance)
    MenuManager::Instance->OpenSaveMe(false);
  else
    gameObject()->setActive(false);
  // The offer is over for this level: the panel's behaviour goes.
  setEnabled(false);
  std::vector<host::AnalyticsParam> params = flow::StandardParams(GlobalValue::levelPlaying);
  // The reason goes in second place, so StandardParams must supply at least one entry for begin()
  // + 1 to be valid.
  params.insert(params.begin() + 1, host::AnalyticsParam{"reason", std::string("timerCountDown")});
  host::Analytics::logEvent("GameOver", params);
}

void Menu_AskSaveMe::SaveByCoin() {
  GameManager* gm = GameManager::Instance.get();
  if (!asking_ || !gm || gm->isWatchingAd) return;
  // The price is checked again at the press, because the button state dates from the last
  // offerButtons call.
  if (GlobalValue::SavedCoins() < gm->continueCoinCost) return;
  asking_ = false;
  offerButtons(false, false);
  SoundManager::Click();
  GlobalValue::SavedCoins(GlobalValue::SavedCoins() - gm->continueCoinCost);
  host::Time::setTimeScale(1);
  gm->Continue();
}

void Menu_AskSaveMe::WatchVideoAd() {
  GameManager* gm = GameManager::Instance.get();
  if (!asking_ || !gm || gm->isWatchingAd) return;
  AdsScript* ads = AdsScript::instance.get();
  // The advertisement may have gone since the panel opened.
  if (!ads || !ads->CheckRewardBasedVideo()) {
    if (btnWatchVideoAd) btnWatchVideoAd->interactable = false;
    return;
  }
  // Raised before the call, so a failure reported from inside it still finds the flag set and can
  // lower it; otherwise the countdown would stay frozen.
  gm->isWatchingAd = true;
  SoundManager::Click();
  host::Ref<Menu_AskSaveMe> self = this;
  ads->ShowRewardBasedVideo(
      [self] {
        GameManager* manager = GameManager::Instance.get();
        if (!manager) return;
        manager->isWatchingAd = false;
        if (!self || !self->asking_) return;
        self->asking_ = false;
        self->offerButtons(false, false);
        GlobalValue::SaveLives(GlobalValue::SaveLives() + self->rewardedLive);
        host::Time::setTimeScale(1);
        manager->Continue();
      },
      // Closed before the reward, failed or expired: the offer goes on where it stopped.
      [self] {
        GameManager* manager = GameManager::Instance.get();
        // The reward callback lowers the flag first, so a close reported after the reward stops
        // here and does not offer the buttons again.
        if (!manager || !manager->isWatchingAd) return;
        manager->isWatchingAd = false;
        if (!self || !self->asking_) return;
        AdsScript* video = AdsScript::instance.get();
        self->offerButtons(GlobalValue::SavedCoins() >= manager->continueCoinCost, video && video->CheckRewardBasedVideo());
      });
}
