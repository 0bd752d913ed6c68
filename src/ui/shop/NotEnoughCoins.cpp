#include "ui/shop/NotEnoughCoins.h"

#include "flow/SoundManager.h"

void NotEnoughCoins::ShowUp() {
  if (Panel) Panel->setActive(true);
}

void NotEnoughCoins::Close() {
  if (Panel && Panel->activeSelf()) {
    SoundManager::Click();
    Panel->setActive(false);
  }
}
