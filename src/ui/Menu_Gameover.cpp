/*
 * Refreshes the attempt text each time the panel is enabled and passes the retry press to
 * GameManager::ResetLevel, or ignores it without a manager.
 */
#include "ui/Menu_Gameover.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/ui/UiText.h"

void Menu_Gameover::operations(host::OpTable<Menu_Gameover>& t) { t("TryAgain", &Menu_Gameover::TryAgain); }

void Menu_Gameover::OnEnable() {
  if (attemptTxt) attemptTxt->setText("Attempt: " + std::to_string(GlobalValue::Attempt()));
}

void Menu_Gameover::TryAgain() {
  if (GameManager::Instance) GameManager::Instance->ResetLevel();
}
