/*
 * Polls the stored charge count each frame to refresh the text and the button's visibility, and
 * reads the key there too. The key press ends in Active, which finds the player, checks the store
 * again, takes one charge and starts god mode.
 */
#include "ui/GodActiveUI.h"

#include <cstdio>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "player/Player.h"

void GodActiveUI::operations(host::OpTable<GodActiveUI>& t) { t("Active", &GodActiveUI::Active); }

void GodActiveUI::Update() {
  const int stored = GlobalValue::storeGod();
  if (godBtn && godBtn->activeSelf() != (stored > 0)) godBtn->setActive(stored > 0);
  if (godLeftTxt) {
    std::snprintf(digits_, sizeof digits_, "%d", stored);
    godLeftTxt->setText(digits_);
  }
  keys_.refresh();
  if (keys_.pressed(KeyBindings::God) && stored > 0) Active();
}

void GodActiveUI::Active() {
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  if (!player) player = host::Engine::instance().findObjectOfType<Player>();
  // Returning before the store is touched keeps a press during god mode from costing a charge.
  if (!player || player->GodMode) return;
  // The button may be pressed from code with nothing stored.
  if (GlobalValue::storeGod() <= 0) return;
  GlobalValue::storeGod(GlobalValue::storeGod() - 1);
  player->InitGodmode();
}
