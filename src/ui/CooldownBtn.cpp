#include "ui/CooldownBtn.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "player/ControllerInput.h"

void CooldownBtn::operations(host::OpTable<CooldownBtn>& t) { t("OnBtnPress", &CooldownBtn::OnBtnPress); }

void CooldownBtn::Start() {
  if (!btn) btn = getComponent<host::Button>();
  if (!image) image = getComponent<host::UiImage>();
  if (!canvasGroup) canvasGroup = getComponent<host::CanvasGroup>();
  reduceTime = GlobalValue::UpgradeItemPower("doggeRecharge");
  // A recharge upgrade as long as the cooldown would leave none at all (and a fill divided by 0).
  coolDown = std::max(coolDown - reduceTime, kMinCoolDown);
}

void CooldownBtn::OnBtnPress() {
  if (!canUse || !allowWork) return;
  allowWork = false;
  coolDownCounter = coolDown;
  if (ControllerInput::Instance) ControllerInput::Instance->Dogge();
}

void CooldownBtn::Update() {
  if (!allowWork) {
    coolDownCounter -= host::Time::deltaTime();
    if (coolDownCounter <= 0) allowWork = true;
  }
  if (allowWork) {
    keys_.refresh();
    if (keys_.pressed(KeyBindings::Dogge)) OnBtnPress();
  }
  if (image) image->fillAmount = std::clamp((coolDown - coolDownCounter) / coolDown, 0.0f, 1.0f);
  const bool usable = coolDownCounter <= 0;
  if (canvasGroup) canvasGroup->interactable = usable;
  canUse = usable && (!canvasGroup || canvasGroup->blocksRaycasts);
}

void CooldownBtn::OnDisable() {
  // Hidden for the continue offer or the game over: ready again when the hero comes back.
  const GameManager* gm = GameManager::Instance.get();
  if (gm && (gm->State == GameState::Waiting || gm->State == GameState::Dead)) coolDownCounter = 0;
}
