#include "ui/shop/MainMenu_ChracterChoose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/CharacterHolder.h"
#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/prefs/PrefStore.h"
#include "ui/shop/NotEnoughCoins.h"
#include "ui/shop/ShopLabels.h"

namespace {
constexpr float kHopSeconds = 0.35f;
std::string ownedKey(int characterID) { return GlobalValue::Character + std::to_string(characterID); }
}  // namespace

void MainMenu_ChracterChoose::readPrice() {
  if (DefaultValue* tuning = DefaultValue::Instance.get()) {
    if (characterID == 2) price = tuning->char2Price;
    if (characterID == 3) price = tuning->char3Price;
  }
  ui::shop::SetNumberLabel(pricetxt.get(), buffer_, "", price);
}

void MainMenu_ChracterChoose::Start() {
  anim_ = gameObject()->getComponent<host::AnimatorComponent>();
  if (portrait) portraitSize_ = portrait->sizeDelta;
  isUnlock = unlockDefault || host::Prefs::store().getInt(ownedKey(characterID), 0) == 1;
  if (UnlockButton) UnlockButton->setActive(!isUnlock);
  readPrice();
  // A template the holder does not list would be stored as "no character", and
  // the next level would keep its placeholder player.
  CharacterHolder* holder = CharacterHolder::Instance.get();
  if (holder && CharacterTemplate && holder->CharacterIdentity(CharacterTemplate.get()) == 0)
    host::Log::warning("the character card " + std::to_string(characterID) + " (" + gameObject()->name() +
                       ") shows a template the character holder does not list: "
                       "picking it keeps the level's player");
}

void MainMenu_ChracterChoose::hop() {
  host::RectTransform* picture = portrait.get();
  if (!picture || hopLeft_ <= 0) return;
  hopLeft_ = std::max(hopLeft_ - host::Time::unscaledDeltaTime(), 0.0f);
  const float phase = 1 - hopLeft_ / kHopSeconds;
  const float grow = 1 + 0.25f * std::sin(phase * 3.14159265f);
  picture->sizeDelta = {portraitSize_.x * grow, portraitSize_.y * grow};
}

void MainMenu_ChracterChoose::Update() {
  hop();
  if (!isUnlock) return;
  const bool picked = host::Prefs::store().getInt(GlobalValue::ChoosenCharacterID, 1) == characterID;
  ui::shop::SetLabel(state.get(), picked ? "Picked" : "Choose");
}

void MainMenu_ChracterChoose::Unlock() {
  if (isUnlock) return;  // owned: nothing to buy, whatever the button shows
  SoundManager::Click();
  readPrice();
  const int coins = GlobalValue::SavedCoins();
  if (coins < price) {
    NotEnoughCoins::Show();
    return;
  }
  GlobalValue::SavedCoins(coins - price);
  host::Prefs::store().setInt(ownedKey(characterID), 1);
  isUnlock = true;
  if (UnlockButton) UnlockButton->setActive(false);
}

void MainMenu_ChracterChoose::Pick() {
  if (!isUnlock) {  // buy it first; the pick is a second press
    Unlock();
    return;
  }
  SoundManager::Click();
  if (host::AnimatorComponent* anim = anim_.get()) anim->setTrigger("Pick");
  hopLeft_ = kHopSeconds;
  SoundManager::PlaySfx(pickSound);
  host::PrefStore& prefs = host::Prefs::store();
  prefs.setInt(GlobalValue::ChoosenCharacterID, characterID);
  CharacterHolder* holder = CharacterHolder::Instance.get();
  prefs.setInt(GlobalValue::ChoosenCharacterInstanceID,
               holder ? holder->CharacterIdentity(CharacterTemplate.get()) : 0);
  if (holder) holder->CharacterPicked = CharacterTemplate;
}

void MainMenuUpdateCoins::Update() { ui::shop::SetNumberLabel(coins.get(), buffer_, "", GlobalValue::SavedCoins()); }
