#pragma once
// One shop entry, refreshed every frame: a dart pack or a life pack bought with
// coins, or the free entry that gives coins for watching a rewarded
// advertisement.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"

class ShopItemUI : public host::Component {
 public:
  enum class ITEM_TYPE { buyDart = 0, watchVideo = 1, buyLive = 2 };
  static constexpr int kMaxLives = 100;  // a life pack is refused from this stock on

  ITEM_TYPE itemType = ITEM_TYPE::buyDart;
  int rewarded = 100;  // darts, coins or lives given
  float price = 100;   // coins (dart and life packs)
  host::Ref<host::GameObject> watchVideocontainer;
  host::AudioClip soundRewarded;
  host::Ref<host::UiText> priceTxt, rewardedTxt, rewardTimeCountDownTxt;

  template <class V>
  void fields(V& v) {
    v("itemType", itemType);
    v("rewarded", rewarded, host::FieldRange{0, 1e9});
    v("price", price, host::FieldRange{0, 1e9});
    v("watchVideocontainer", watchVideocontainer);
    v("soundRewarded", soundRewarded);
    v("priceTxt", priceTxt);
    v("rewardedTxt", rewardedTxt);
    v("rewardTimeCountDownTxt", rewardTimeCountDownTxt);
  }

  void Update() override { Refresh(); }
  void Buy();
  void Refresh();

  static void operations(host::OpTable<ShopItemUI>& t) { t("Buy", &ShopItemUI::Buy); }

 private:
  void refreshVideo();
  // Takes the price when the player has it and the stock allows; else the refusal sound.
  bool sell(bool stockAllows);
  char buffer_[32] = {};
};
