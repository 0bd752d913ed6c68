#include "ui/shop/UpgradeItemUI.h"

#include <algorithm>

#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "ui/shop/ShopLabels.h"

std::string_view UpgradeName(UPGRADE_ITEM_TYPE type) {
  switch (type) {
    case UPGRADE_ITEM_TYPE::sword:
      return "sword";
    case UPGRADE_ITEM_TYPE::dart:
      return "dart";
    case UPGRADE_ITEM_TYPE::dartHoler:
      return "dartHoler";
    case UPGRADE_ITEM_TYPE::shield:
      return "shield";
    case UPGRADE_ITEM_TYPE::doggeRecharge:
      return "doggeRecharge";
  }
  return "sword";
}

bool readValue(const host::Json& j, UpgradeValue& v, host::FieldContext& ctx, std::string& why) {
  if (!host::fieldjson::isObject(j)) {
    why = "expected an upgrade step {\"price\": coins, \"power\": number}";
    return false;
  }
  host::JsonFieldReader reader(j, ctx);
  v.fields(reader);
  return true;
}

namespace {
void playSfx(host::AudioClip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::Instance.get()) SoundManager::PlaySfx(sound->*clip);
}
}  // namespace

void UpgradeItemUI::Start() {
  maxUpgrade = static_cast<int>(itemUpgrade.size());
  ui::shop::SetLabel(nameTxt.get(), itemName);
  Refresh();
}

int UpgradeItemUI::boughtSteps() const {
  return std::clamp(GlobalValue::UpgradedItem(UpgradeName(upgradeType)), 0, maxUpgrade);
}

void UpgradeItemUI::Refresh() {
  const std::string_view name = UpgradeName(upgradeType);
  // The dash recharge power shortens a cooldown; the others add to a number.
  const char* sign = upgradeType == UPGRADE_ITEM_TYPE::doggeRecharge ? "-" : "+";
  ui::shop::SetNumberLabel(extraTxt.get(), buffer_, sign, static_cast<long long>(GlobalValue::UpgradeItemPower(name)));
  nextUpgradeLevel = boughtSteps();
  if (nextUpgradeLevel < maxUpgrade) {
    coinPrice = itemUpgrade[static_cast<size_t>(nextUpgradeLevel)].price;
    ui::shop::SetNumberLabel(coinTxt.get(), buffer_, "", coinPrice);
    if (upgradeButton) {
      upgradeButton->interactable = true;
      upgradeButton->gameObject()->setActive(true);
    }
    showDots(nextUpgradeLevel);
  } else {
    ui::shop::SetLabel(coinTxt.get(), "MAX");
    if (upgradeButton) {
      upgradeButton->interactable = false;
      upgradeButton->gameObject()->setActive(false);
    }
    showDots(maxUpgrade);
  }
}

void UpgradeItemUI::showDots(int lit) {
  for (size_t i = 0; i < upgradeDots.size(); ++i) {
    host::UiImage* dot = upgradeDots[i].get();
    if (!dot) continue;
    const int index = static_cast<int>(i);
    dot->gameObject()->setActive(index < maxUpgrade);
    if (index < maxUpgrade) {
      const std::string& picture = index < lit ? dotImageOn : dotImageOff;
      if (dot->sprite != picture) dot->setSprite(picture);
    }
  }
}

void UpgradeItemUI::Upgrade() {
  maxUpgrade = static_cast<int>(itemUpgrade.size());
  const int level = boughtSteps();
  if (level >= maxUpgrade) {  // the last step is bought: nothing to sell, nothing charged
    Refresh();
    return;
  }
  // The price of the step about to be bought, read now (the store may have
  // changed since the last refresh).
  const UpgradeValue& step = itemUpgrade[static_cast<size_t>(level)];
  const int coins = GlobalValue::SavedCoins();
  if (coins < step.price) {
    playSfx(&SoundManager::soundNotEnoughCoin);
    return;
  }
  playSfx(&SoundManager::soundUpgrade);
  GlobalValue::SavedCoins(coins - step.price);
  const std::string_view name = UpgradeName(upgradeType);
  GlobalValue::UpgradeItemPower(name, step.power);
  GlobalValue::UpgradedItem(name, level + 1);
  Refresh();
}
