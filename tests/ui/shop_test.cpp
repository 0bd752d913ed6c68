// The shop's consumables, packs, rewarded entry, upgrade cards and character cards, built as small
// object trees of the real classes over an in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "flow/CharacterHolder.h"
#include "flow/DefaultValue.h"
#include "flow/FlowWorld.h"
#include "flow/GlobalValue.h"
#include "host/ads/AdMediation.h"
#include "host/ads/HouseAdService.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "support/Scratch.h"
#include "ui/shop/MainMenuShopItems.h"
#include "ui/shop/MainMenu_ChracterChoose.h"
#include "ui/shop/NotEnoughCoins.h"
#include "ui/shop/ShopItemUI.h"
#include "ui/shop/UpgradeItemUI.h"

namespace {

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    host::GameObject* panel = world.create("NotEnoughCoinsPanel");
    notEnough = world.create("NotEnoughCoins")->addComponent<NotEnoughCoins>();
    notEnough->Panel = panel;
  }

  DefaultValue* tuning() { return world.create("DefaultValue")->addComponent<DefaultValue>(); }
  host::UiText* label(const std::string& name) {
    host::GameObject* o = world.create(name);
    o->addComponent<host::RectTransform>();
    return o->addComponent<host::UiText>();
  }
  bool refusedPanel() const { return notEnough->IsShown(); }

  test::FlowWorld world;
  NotEnoughCoins* notEnough = nullptr;
};

// ---------------------------------------------------------------- consumables

TEST_F(ShopTest, LivesAreBoughtAtTheTuningPriceUntilTheCoinsRunOut) {
  tuning();
  auto* shop = world.create("Shop")->addComponent<MainMenuShopItems>();
  shop->livePriceTxt = label("LivePrice");
  world.step(1);
  GlobalValue::SavedCoins(25);
  const int lives = GlobalValue::SaveLives();
  shop->BuyLive();
  shop->BuyLive();
  EXPECT_FALSE(refusedPanel());
  shop->BuyLive();
  EXPECT_EQ(GlobalValue::SavedCoins(), 5);
  EXPECT_EQ(GlobalValue::SaveLives(), lives + 2);
  EXPECT_TRUE(refusedPanel());
  EXPECT_EQ(shop->livePriceTxt->text, "10");
}

// Creation order in a scene is not fixed: a tuning object made after the panel still sets its prices.
TEST_F(ShopTest, ATuningObjectMadeAfterThePanelStillSetsThePrices) {
  auto* shop = world.create("Shop")->addComponent<MainMenuShopItems>();
  auto* card = world.create("Card 2")->addComponent<MainMenu_ChracterChoose>();
  card->characterID = 2;
  world.step(1);
  tuning();
  world.step(1);
  GlobalValue::SavedCoins(500);
  shop->BuyLive();
  EXPECT_EQ(GlobalValue::SavedCoins(), 490);
  card->Unlock();
  EXPECT_EQ(GlobalValue::SavedCoins(), 290);
}

TEST_F(ShopTest, StockLabelsAndUnlimitedDarts) {
  DefaultValue* t = tuning();
  t->defaultBulletMax = true;
  auto* shop = world.create("Shop")->addComponent<MainMenuShopItems>();
  shop->bulletTxt = label("Darts");
  shop->powerBulletTxt = label("PowerDarts");
  shop->normalBtn = world.create("DartButton");
  GlobalValue::powerBullet(4);
  world.step(1);
  EXPECT_EQ(shop->bulletTxt->text, "MAX");
  EXPECT_EQ(shop->powerBulletTxt->text, "Remain: 4");
  EXPECT_FALSE(shop->normalBtn->activeSelf());

  // Kept as designed: the price is taken, nothing is added, the log says why.
  test::CapturedLog log;
  GlobalValue::SavedCoins(100);
  GlobalValue::Bullets(3);
  shop->BuyBullet();
  EXPECT_EQ(GlobalValue::SavedCoins(), 80);
  EXPECT_EQ(GlobalValue::Bullets(), 3);
  EXPECT_EQ(host::Log::countContaining("No Limit Bullet"), 1);
  shop->BuyPowerBullet();
  shop->BuyGodItem();
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  EXPECT_EQ(GlobalValue::powerBullet(), 5);
  EXPECT_EQ(GlobalValue::storeGod(), 1);
  world.step(1);
  EXPECT_EQ(shop->powerBulletTxt->text, "Remain: 5");
}

// ---------------------------------------------------------------- packs

TEST_F(ShopTest, PacksRespectTheDartCapacityAndTheLifeCeiling) {
  tuning();
  world.step(1);
  auto* darts = world.create("Darts")->addComponent<ShopItemUI>();
  darts->itemType = ShopItemUI::ITEM_TYPE::buyDart;
  darts->rewarded = 5;
  darts->price = 20.9f;  // charged whole: 20
  darts->rewardedTxt = label("DartsStock");
  auto* lives = world.create("Lives")->addComponent<ShopItemUI>();
  lives->itemType = ShopItemUI::ITEM_TYPE::buyLive;
  lives->rewarded = 3;
  lives->price = 30;
  const int limit = GlobalValue::getDartLimited();

  // One below the capacity: the pack is sold whole, the stock reads as the capacity.
  GlobalValue::SavedCoins(100);
  GlobalValue::Bullets(limit - 1);
  darts->Buy();
  EXPECT_EQ(GlobalValue::SavedCoins(), 80);
  EXPECT_EQ(GlobalValue::Bullets(), limit);
  world.step(1);
  EXPECT_EQ(darts->rewardedTxt->text, std::to_string(limit) + "/" + std::to_string(limit));

  struct Case {
    const char* what;
    ShopItemUI* entry;
    int darts, lives, coins;
  } refused[] = {{"darts at the capacity", darts, limit, 3, 100},
                 {"100 lives", lives, 0, 100, 100},
                 {"too few coins", lives, 0, 3, 29}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    GlobalValue::Bullets(c.darts);
    GlobalValue::SaveLives(c.lives);
    GlobalValue::SavedCoins(c.coins);
    c.entry->Buy();
    EXPECT_EQ(GlobalValue::SavedCoins(), c.coins);
    EXPECT_EQ(GlobalValue::Bullets(), c.darts);
    EXPECT_EQ(GlobalValue::SaveLives(), c.lives);
  }
  GlobalValue::SaveLives(99);
  GlobalValue::SavedCoins(100);
  lives->Buy();
  EXPECT_EQ(GlobalValue::SaveLives(), 102);
  EXPECT_EQ(GlobalValue::SavedCoins(), 70);
}

// ---------------------------------------------------------------- rewarded entry

struct HouseAds {
  HouseAds() {
    host::AdSettings settings;
    settings.sdkKey = "test-key";
    settings.interstitialAdUnitId = "inter";
    settings.rewardedAdUnitId = "rewarded";
    settings.bannerAdUnitId = "banner";
    settings.fillRate = 1;
    settings.loadLatencySeconds = 0;
    settings.rewardedCountdownSeconds = 1;
    settings.headlessCloseSeconds = 0.5;
    service = &host::Ads::install(std::make_unique<host::HouseAdService>(settings, host::HouseAdOptions{7, true}));
  }
  ~HouseAds() { host::Ads::uninstall(); }
  host::HouseAdService* service;
};

TEST_F(ShopTest, TheVideoEntryShowsTheWaitOrNoAdsAndPaysEvenWhenClosed) {
  auto* ads = world.create("AdsScript")->addComponent<AdsScript>();  // no ad service: nothing loaded
  host::GameObject* entryObject = world.create("Video");
  auto* entry = entryObject->addComponent<ShopItemUI>();
  entry->itemType = ShopItemUI::ITEM_TYPE::watchVideo;
  entry->rewarded = 50;
  entry->priceTxt = label("Price");
  entry->rewardedTxt = label("Reward");
  entry->rewardTimeCountDownTxt = label("Wait");
  entry->watchVideocontainer = world.create("Watch");
  world.step(1);
  EXPECT_EQ(entry->priceTxt->text, "FREE");
  EXPECT_EQ(entry->rewardedTxt->text, "+50");
  EXPECT_EQ(entry->rewardTimeCountDownTxt->text, "No Ads");
  EXPECT_FALSE(entry->watchVideocontainer->activeSelf());

  // 75 s (and a fraction) still to wait: whole seconds, as m:ss.
  ads->lastTimeWatch = static_cast<float>(host::Time::realtimeSinceStartup()) - ads->timePerWatch + 75.5f;
  world.step(1);
  EXPECT_EQ(entry->rewardTimeCountDownTxt->text, "1:15");
  EXPECT_FALSE(entry->watchVideocontainer->activeSelf());
  world.engine().destroy(ads->gameObject());
  world.step(1);

  // With an advertisement ready the watch group shows; the reward comes after the entry is gone.
  HouseAds house;
  auto* ready = world.create("AdsScript")->addComponent<AdsScript>();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      world.step(1);
      house.service->update(host::Time::unscaledDeltaTime());
    }
  };
  frames(5);
  ASSERT_TRUE(ready->CheckRewardBasedVideo());
  EXPECT_TRUE(entry->watchVideocontainer->activeSelf());
  EXPECT_EQ(entry->rewardTimeCountDownTxt->text, "");
  GlobalValue::SavedCoins(10);
  entry->Buy();
  world.engine().destroy(entryObject);
  frames(240);
  EXPECT_EQ(GlobalValue::SavedCoins(), 60);
}

// ---------------------------------------------------------------- upgrades

struct Card {
  Card(test::FlowWorld& world, std::vector<UpgradeValue> steps, int dots = 5) {
    host::GameObject* root = world.create("Sword card");
    root->setActive(false);
    card = root->addComponent<UpgradeItemUI>();
    card->itemUpgrade = std::move(steps);
    card->dotImageOn = "on.svg";
    card->dotImageOff = "off.svg";
    auto text = [&](const char* name) {
      host::GameObject* o = world.engine().createObject(name, root);
      o->addComponent<host::RectTransform>();
      return o->addComponent<host::UiText>();
    };
    card->nameTxt = text("Name");
    card->extraTxt = text("Power");
    card->coinTxt = text("Price");
    host::GameObject* button = world.engine().createObject("Upgrade", root);
    button->addComponent<host::RectTransform>();
    card->upgradeButton = button->addComponent<host::Button>();
    for (int i = 0; i < dots; ++i) {
      host::GameObject* dot = world.engine().createObject("Dot", root);
      dot->addComponent<host::RectTransform>();
      card->upgradeDots.push_back(dot->addComponent<host::UiImage>());
    }
    root->setActive(true);
    world.step(1);
  }
  // "1" lit, "0" unlit, "-" hidden, one character per dot.
  std::string dots() const {
    std::string out;
    for (const auto& d : card->upgradeDots)
      out += !d->gameObject()->activeSelf() ? '-' : d->sprite == "on.svg" ? '1' : '0';
    return out;
  }
  UpgradeItemUI* card;
};

const std::vector<UpgradeValue> kSwordSteps = {{100, 1}, {200, 2}, {300, 4}};

TEST_F(ShopTest, UpgradeStepsAreBoughtInOrderUpToMax) {
  GlobalValue::SavedCoins(1000);
  Card c(world, kSwordSteps);
  EXPECT_EQ(c.card->coinTxt->text, "100");
  EXPECT_EQ(c.card->extraTxt->text, "+0");
  EXPECT_EQ(c.dots(), "000--");
  for (int i = 0; i < 4; ++i) c.card->Upgrade();
  EXPECT_EQ(GlobalValue::UpgradedItem("sword"), 3);
  EXPECT_FLOAT_EQ(GlobalValue::UpgradeItemPower("sword"), 4);  // the last step's power, not a sum
  EXPECT_EQ(GlobalValue::SavedCoins(), 400);
  EXPECT_EQ(c.card->extraTxt->text, "+4");
  EXPECT_EQ(c.card->coinTxt->text, "MAX");
  EXPECT_EQ(c.dots(), "111--");
  EXPECT_FALSE(c.card->upgradeButton->gameObject()->activeSelf());
  EXPECT_FALSE(c.card->upgradeButton->interactable);
}

TEST_F(ShopTest, AStoredLevelOutOfRangeIsReadWithinTheSteps) {
  struct Case {
    int stored;
    const char* price;
    const char* dots;
    int coinsAfterPress;
  } cases[] = {{7, "MAX", "111--", 1000}, {3, "MAX", "111--", 1000}, {-3, "100", "000--", 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    GlobalValue::SavedCoins(1000);
    GlobalValue::UpgradedItem("sword", c.stored);
    Card card(world, kSwordSteps);
    EXPECT_EQ(card.card->coinTxt->text, c.price);
    EXPECT_EQ(card.dots(), c.dots);
    card.card->Upgrade();
    EXPECT_EQ(GlobalValue::SavedCoins(), c.coinsAfterPress);
  }
}

// Two cards of one item: the second, refreshed before the first sold its last step, still does
// not sell past the end, and charges the price of the step it really sells.
TEST_F(ShopTest, TheUpgradePriceIsTakenAtThePress) {
  GlobalValue::SavedCoins(1000);
  Card a(world, kSwordSteps);
  Card b(world, kSwordSteps);
  a.card->Upgrade();
  a.card->Upgrade();
  b.card->Upgrade();  // showed 100, sells step 3 at 300
  EXPECT_EQ(GlobalValue::SavedCoins(), 400);
  a.card->Upgrade();
  EXPECT_EQ(GlobalValue::SavedCoins(), 400);
  EXPECT_EQ(GlobalValue::UpgradedItem("sword"), 3);

  GlobalValue::SavedCoins(150);
  GlobalValue::UpgradedItem("dart", 1);
  a.card->upgradeType = UPGRADE_ITEM_TYPE::dart;
  a.card->Upgrade();  // step 2 costs 200: refused
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
  EXPECT_EQ(GlobalValue::UpgradedItem("dart"), 1);
}

TEST_F(ShopTest, TheDashRechargeShowsMinus) {
  GlobalValue::UpgradeItemPower("doggeRecharge", 1.5f);
  Card c(world, kSwordSteps);
  c.card->upgradeType = UPGRADE_ITEM_TYPE::doggeRecharge;
  c.card->Refresh();
  EXPECT_EQ(c.card->extraTxt->text, "-1");
}

// ---------------------------------------------------------------- characters

class CharacterTest : public ShopTest {
 protected:
  CharacterTest() {
    tuning();
    holder = world.create("CharacterHolder")->addComponent<CharacterHolder>();
    for (const char* name : {"Hero", "Character2", "Character3"}) {
      host::GameObject* t = world.create(name);
      t->setActive(false);
      holder->Characters.push_back(t);
    }
    world.step(1);
  }
  MainMenu_ChracterChoose* card(int id, host::GameObject* characterTemplate) {
    host::GameObject* root = world.create("Card " + std::to_string(id));
    auto* c = root->addComponent<MainMenu_ChracterChoose>();
    c->characterID = id;
    c->unlockDefault = id == 1;
    c->CharacterTemplate = characterTemplate;
    c->UnlockButton = world.engine().createObject("Unlock", root);
    c->state = label("State");
    world.step(1);
    return c;
  }
  host::PrefStore& prefs() { return world.prefs(); }
  CharacterHolder* holder = nullptr;
};

TEST_F(CharacterTest, ACharacterIsBoughtAtItsPriceThenPickedForTheNextLevel) {
  MainMenu_ChracterChoose* hero = card(1, holder->Characters[0].get());
  MainMenu_ChracterChoose* second = card(2, holder->Characters[1].get());
  EXPECT_FALSE(hero->UnlockButton->activeSelf());
  EXPECT_TRUE(second->UnlockButton->activeSelf());
  EXPECT_EQ(hero->state->text, "Picked");

  GlobalValue::SavedCoins(150);
  second->Pick();  // not owned: tries to buy it
  EXPECT_TRUE(refusedPanel());
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
  EXPECT_EQ(prefs().getInt("Character2", 0), 0);
  notEnough->Close();

  GlobalValue::SavedCoins(250);
  second->Pick();  // buys it, does not pick it in the same press
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  EXPECT_EQ(prefs().getInt("Character2", 0), 1);
  EXPECT_FALSE(second->UnlockButton->activeSelf());
  EXPECT_EQ(prefs().getInt(GlobalValue::ChoosenCharacterID, 1), 1);
  world.step(1);
  EXPECT_EQ(second->state->text, "Choose");

  second->Unlock();  // owned: nothing charged again
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  second->Pick();
  world.step(1);
  EXPECT_EQ(prefs().getInt(GlobalValue::ChoosenCharacterID, 1), 2);
  EXPECT_EQ(prefs().getInt(GlobalValue::ChoosenCharacterInstanceID, 0), 2);
  EXPECT_EQ(holder->CharacterPicked.get(), holder->Characters[1].get());
  EXPECT_EQ(second->state->text, "Picked");
  EXPECT_EQ(hero->state->text, "Choose");

  // The holder finds the same template again from the store.
  holder->CharacterPicked.reset();
  holder->GetPickedCharacter();
  EXPECT_EQ(holder->CharacterPicked.get(), holder->Characters[1].get());
}

TEST_F(CharacterTest, ACardWithATemplateTheHolderDoesNotListWarnsOnce) {
  test::CapturedLog log;
  card(3, holder->Characters[2].get());
  EXPECT_EQ(host::Log::countContaining("does not list"), 0);
  host::GameObject* stray = world.create("Stray");
  card(4, stray);
  world.step(3);
  EXPECT_EQ(host::Log::countContaining("does not list"), 1);
}

}  // namespace
