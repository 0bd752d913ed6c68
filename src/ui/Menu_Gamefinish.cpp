#include "ui/Menu_Gamefinish.h"

#include <cstdio>

#include "ui/ShowObject.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "flow/SoundManager.h"
#include "host/ui/UiText.h"

namespace {
constexpr float kRevealStartSeconds = 0.5f;
constexpr float kSecondsPerScroll = 1;
constexpr float kBossPictureSeconds = 2;

}  // namespace

void Menu_Gamefinish::Awake() { ui::ShowObject(Buttons, false); }

void Menu_Gamefinish::Start() { startCoroutine(Reveal()); }

host::Coroutine Menu_Gamefinish::Reveal() {
  if (attemptTxt) attemptTxt->setText("Attempt: " + std::to_string(GlobalValue::Attempt()));
  if (scoreTxt) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "Score: %07d", GameManager::Instance ? GameManager::Instance->Point : 0);
    scoreTxt->setText(digits);
  }
  ui::ShowObject(assistMark, GameSettings::AssistMask() != 0);
  const bool boss =
      LevelMapType::Instance && LevelMapType::Instance->levelType == LevelMapType::LEVELTYPE::BossFight;
  ui::ShowObject(ScrollHolder, !boss);
  ui::ShowObject(BossHolder, boss);
  ui::ShowObject(Buttons, true);
  ui::ShowObject(scroll1, false);
  ui::ShowObject(scroll2, false);
  ui::ShowObject(scroll3, false);
  co_await host::WaitForSeconds{kRevealStartSeconds};
  if (boss) {
    co_await host::WaitForSeconds{kBossPictureSeconds};
    ui::ShowObject(Buttons, true);
    co_return;
  }
  const host::Ref<host::GameObject>* pictures[] = {&scroll1, &scroll2, &scroll3};
  const host::AudioClip* sounds[] = {&soundScroll1, &soundScroll2, &soundScroll3};
  for (int n = 1; n <= 3; ++n) {
    if (!GlobalValue::IsScrollLevelAte(n)) continue;  // never collected: skipped without a wait
    ui::ShowObject(*pictures[n - 1], true);
    SoundManager::PlaySfx(*sounds[n - 1]);
    co_await host::WaitForSeconds{kSecondsPerScroll};
  }
  ui::ShowObject(Buttons, true);
}
