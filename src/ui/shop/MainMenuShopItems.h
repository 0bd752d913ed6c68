#pragma once
// The consumables panel of the shop: one buy button each for a life, a dart, a
// power dart and a god-mode charge, at the tuning object's prices, with their
// stock labels.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"

class MainMenuShopItems : public host::Component {
 public:
  int livePrice = 0, bulletPrice = 0, powerBulletPrice = 0, godPrice = 0;
  host::AudioClip boughtSound;
  float boughtSoundVolume = 0.5f;
  host::Ref<host::UiText> livePriceTxt, bulletPriceTxt, powerBulletPriceTxt, godPriceTxt;
  host::Ref<host::UiText> livesTxt, bulletTxt, powerBulletTxt, godItemTxt;
  host::Ref<host::GameObject> normalBtn;

  template <class V>
  void fields(V& v) {
    v("livePrice", livePrice, host::FieldRange{0, 1e9});
    v("bulletPrice", bulletPrice, host::FieldRange{0, 1e9});
    v("powerBulletPrice", powerBulletPrice, host::FieldRange{0, 1e9});
    v("godPrice", godPrice, host::FieldRange{0, 1e9});
    v("boughtSound", boughtSound);
    v("boughtSoundVolume", boughtSoundVolume, host::FieldRange{0, 1});
    v("livePriceTxt", livePriceTxt);
    v("bulletPriceTxt", bulletPriceTxt);
    v("powerBulletPriceTxt", powerBulletPriceTxt);
    v("godPriceTxt", godPriceTxt);
    v("livesTxt", livesTxt);
    v("bulletTxt", bulletTxt);
    v("powerBulletTxt", powerBulletTxt);
    v("godItemTxt", godItemTxt);
    v("normalBtn", normalBtn);
  }

  void Start() override;
  void Update() override;

  void BuyLive();
  void BuyBullet();
  void BuyPowerBullet();
  void BuyGodItem();

  static void operations(host::OpTable<MainMenuShopItems>& t);

 private:
  // The tuning object may be made after this panel in the same scene, so its
  // prices are read when the panel starts and again at every purchase, never
  // only when the panel is created. Shows them.
  void readPrices();
  void showPrices();
  // Takes `price` when the player has it; else shows the not-enough-coins
  // panel.
  bool pay(int price);

  char buffer_[32] = {};
};
