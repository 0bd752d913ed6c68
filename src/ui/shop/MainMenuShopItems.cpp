#include "ui/shop/MainMenuShopItems.h"

#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Log.h"
#include "ui/shop/NotEnoughCoins.h"
#include "ui/shop/ShopLabels.h"

namespace {
bool unlimitedDarts() { return DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax; }
}  // namespace

void MainMenuShopItems::operations(host::OpTable<MainMenuShopItems>& t) {
  t("BuyLive", &MainMenuShopItems::BuyLive);
  t("BuyBullet", &MainMenuShopItems::BuyBullet);
  t("BuyPowerBullet", &MainMenuShopItems::BuyPowerBullet);
  t("BuyGodItem", &MainMenuShopItems::BuyGodItem);
}

void MainMenuShopItems::readPrices() {
  DefaultValue* tuning = DefaultValue::Instance.get();
  if (tuning) {
    livePrice = tuning->livePrice;
    bulletPrice = tuning->bulletPrice;
    powerBulletPrice = tuning->powerBulletPrice;
    godPrice = tuning->godPrice;
    if (normalBtn) normalBtn->setActive(!tuning->defaultBulletMax);
  }
  showPrices();
}

void MainMenuShopItems::showPrices() {
  using ui::shop::SetNumberLabel;
  SetNumberLabel(livePriceTxt.get(), buffer_, "", livePrice);
  SetNumberLabel(bulletPriceTxt.get(), buffer_, "", bulletPrice);
  SetNumberLabel(powerBulletPriceTxt.get(), buffer_, "", powerBulletPrice);
  SetNumberLabel(godPriceTxt.get(), buffer_, "", godPrice);
}

void MainMenuShopItems::Start() { readPrices(); }

void MainMenuShopItems::Update() {
  using ui::shop::SetNumberLabel;
  if (unlimitedDarts())
    ui::shop::SetLabel(bulletTxt.get(), "MAX");
  else
    SetNumberLabel(bulletTxt.get(), buffer_, "Remain: ", GlobalValue::Bullets());
  SetNumberLabel(powerBulletTxt.get(), buffer_, "Remain: ", GlobalValue::powerBullet());
  SetNumberLabel(godItemTxt.get(), buffer_, "Remain: ", GlobalValue::storeGod());
}

bool MainMenuShopItems::pay(int price) {
  const int coins = GlobalValue::SavedCoins();
  if (coins < price) {
    NotEnoughCoins::Show();
    return false;
  }
  GlobalValue::SavedCoins(coins - price);
  SoundManager::PlaySfx(boughtSound, boughtSoundVolume);
  return true;
}

void MainMenuShopItems::BuyLive() {
  readPrices();
  if (pay(livePrice)) GlobalValue::SaveLives(GlobalValue::SaveLives() + 1);
}

void MainMenuShopItems::BuyBullet() {
  readPrices();
  if (!pay(bulletPrice)) return;
  // With unlimited darts the price is still taken (the button is hidden then).
  if (unlimitedDarts())
    host::Log::info("No Limit Bullet");
  else
    GlobalValue::Bullets(GlobalValue::Bullets() + 1);
}

void MainMenuShopItems::BuyPowerBullet() {
  readPrices();
  if (pay(powerBulletPrice)) GlobalValue::powerBullet(GlobalValue::powerBullet() + 1);
}

void MainMenuShopItems::BuyGodItem() {
  readPrices();
  if (pay(godPrice)) GlobalValue::storeGod(GlobalValue::storeGod() + 1);
}
