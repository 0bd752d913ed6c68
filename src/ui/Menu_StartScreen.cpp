/*
 * Fills both texts once at Start; a levelPlaying of -1 selects the test-play notice and blanks the
 * attempts, and other values print as the level number.
 */
#include "ui/Menu_StartScreen.h"

#include <string>

#include "flow/GlobalValue.h"
#include "host/ui/UiText.h"

void Menu_StartScreen::Start() {
  if (GlobalValue::levelPlaying == -1) {
    if (worldTxt) worldTxt->setText("TEST GAMEPLAY");
    if (attempts) attempts->setText("");
    return;
  }
  if (worldTxt) worldTxt->setText("LEVEL: " + std::to_string(GlobalValue::levelPlaying));
  if (attempts) attempts->setText("ATTEMPTS: " + std::to_string(GlobalValue::Attempt()));
}
