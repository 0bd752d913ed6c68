#pragma once
// One character card of the shop: bought once with coins (or owned from the
// start), then picked for the next level. The pick is stored
// ("choosenCharacterID", "ChoosenCharacterInstanceID") and handed to the
// character holder, whose template the level spawns in place of its player.
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiText.h"

class SoundManager;

class MainMenu_ChracterChoose : public host::Component {
 public:
  int characterID = 1;
  int price = 0;
  host::Ref<host::GameObject> CharacterTemplate;
  bool unlockDefault = false;  // owned without buying
  host::Ref<host::GameObject> UnlockButton;
  host::Ref<host::UiText> pricetxt, state;
  host::AudioClip pickSound;
  // The card's portrait: the pick makes it hop (with or without an animation controller on the card).
  host::Ref<host::RectTransform> portrait;
  bool isUnlock = false;

  template <class V>
  void fields(V& v) {
    v("characterID", characterID, host::FieldRange{1, 1e6});
    v("price", price, host::FieldRange{0, 1e9});
    v("CharacterTemplate", CharacterTemplate);
    v("unlockDefault", unlockDefault);
    v("UnlockButton", UnlockButton);
    v("pricetxt", pricetxt);
    v("state", state);
    v("pickSound", pickSound);
    v("portrait", portrait);
  }

  void Start() override;
  void Update() override;
  void Unlock();
  void Pick();

  static void operations(host::OpTable<MainMenu_ChracterChoose>& t) {
    t("Unlock", &MainMenu_ChracterChoose::Unlock);
    t("Pick", &MainMenu_ChracterChoose::Pick);
  }

 private:
  // Characters 2 and 3 cost what the tuning object says; it may be made after
  // the card, so the price is read when the card starts and again at the
  // purchase.
  void readPrice();
  void hop();
  host::Ref<host::AnimatorComponent> anim_;
  host::Vec2 portraitSize_{};
  float hopLeft_ = 0;  // seconds of the pick's hop still to play
  char buffer_[16] = {};
};

// The shop's coin total.
class MainMenuUpdateCoins : public host::Component {
 public:
  host::Ref<host::UiText> coins;
  template <class V>
  void fields(V& v) {
    v("coins", coins);
  }
  void Update() override;

 private:
  char buffer_[16] = {};
};
