#include "ui/shop/ShopItemUI.h"

#include <cmath>

#include "ads/AdsScript.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "ui/shop/ShopLabels.h"

namespace {
void refused() {
  if (SoundManager* sound = SoundManager::Instance.get()) SoundManager::PlaySfx(sound->soundNotEnoughCoin);
}
}  // namespace

void ShopItemUI::Refresh() {
  using ui::shop::SetLabel;
  switch (itemType) {
    case ITEM_TYPE::buyDart:
      ui::shop::SetNumberLabel(priceTxt.get(), buffer_, "", static_cast<long long>(price));
      if (rewardedTxt) {
        std::snprintf(buffer_, sizeof buffer_, "%d/%d", GlobalValue::Bullets(), GlobalValue::getDartLimited());
        SetLabel(rewardedTxt.get(), buffer_);
      }
      break;
    case ITEM_TYPE::buyLive:
      ui::shop::SetNumberLabel(priceTxt.get(), buffer_, "", static_cast<long long>(price));
      ui::shop::SetNumberLabel(rewardedTxt.get(), buffer_, "", GlobalValue::SaveLives());
      break;
    case ITEM_TYPE::watchVideo:
      SetLabel(priceTxt.get(), "FREE");
      ui::shop::SetNumberLabel(rewardedTxt.get(), buffer_, "+", rewarded);
      refreshVideo();
      break;
  }
}

void ShopItemUI::refreshVideo() {
  const AdsScript* ads = AdsScript::instance.get();
  const bool ready = ads && ads->CheckRewardBasedVideo();
  if (!watchVideocontainer) return;
  watchVideocontainer->setActive(ready);
  const float wait = ads ? ads->TimeWaitingNextWatch() : 0;
  if (wait > 0) {
    watchVideocontainer->setActive(false);
    if (rewardTimeCountDownTxt) {
      const int seconds = static_cast<int>(wait);  // whole seconds left
      std::snprintf(buffer_, sizeof buffer_, "%d:%02d", seconds / 60, seconds % 60);
      ui::shop::SetLabel(rewardTimeCountDownTxt.get(), buffer_);
    }
  } else {
    ui::shop::SetLabel(rewardTimeCountDownTxt.get(), ready ? "" : "No Ads");
  }
}

bool ShopItemUI::sell(bool stockAllows) {
  const int coins = GlobalValue::SavedCoins();
  if (coins < price || !stockAllows) {
    refused();
    return false;
  }
  GlobalValue::SavedCoins(coins - static_cast<int>(std::trunc(price)));
  SoundManager::PlaySfx(soundRewarded);
  return true;
}

void ShopItemUI::Buy() {
  switch (itemType) {
    case ITEM_TYPE::buyDart:
      // The stock may go past the capacity here; every read of it clamps.
      if (sell(GlobalValue::Bullets() < GlobalValue::getDartLimited()))
        GlobalValue::Bullets(GlobalValue::Bullets() + rewarded);
      break;
    case ITEM_TYPE::buyLive:
      if (sell(GlobalValue::SaveLives() < kMaxLives)) GlobalValue::SaveLives(GlobalValue::SaveLives() + rewarded);
      break;
    case ITEM_TYPE::watchVideo: {
      AdsScript* ads = AdsScript::instance.get();
      if (!ads) return;
      // The reward comes frames later: the shop may be closed or its scene gone
      // by then. The coins are granted all the same; the entry is refreshed only
      // while it still exists.
      const int reward = rewarded;
      const host::AudioClip sound = soundRewarded;
      host::Ref<ShopItemUI> self = this;
      ads->ShowRewardBasedVideo([reward, sound, self] {
        GlobalValue::SavedCoins(GlobalValue::SavedCoins() + reward);
        SoundManager::PlaySfx(sound);
        if (ShopItemUI* entry = self.get()) entry->Refresh();
      });
      break;
    }
  }
}
