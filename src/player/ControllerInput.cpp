#include "player/ControllerInput.h"

#include <charconv>
#include <string_view>

#include "common/ILevelMenus.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "host/components/Keyboard.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "player/Player.h"

using host::Keyboard;

void ControllerInput::operations(host::OpTable<ControllerInput>& t) {
  t("MoveLeft", &ControllerInput::MoveLeft);
  t("MoveRight", &ControllerInput::MoveRight);
  t("StopMove", &ControllerInput::StopMove);
  t("FallDown", &ControllerInput::FallDown);
  t("Jump", &ControllerInput::Jump);
  t("JumpOff", &ControllerInput::JumpOff);
  t("MeleeAttack", &ControllerInput::MeleeAttack);
  t("RangeAttack", &ControllerInput::RangeAttack);
  t("NoHoldingNormalBullet", &ControllerInput::NoHoldingNormalBullet);
  t("Dogge", &ControllerInput::Dogge);
  t("TurnJump", &ControllerInput::TurnJump);
  t("TurnMelee", &ControllerInput::TurnMelee);
  t("TurnRange", &ControllerInput::TurnRange);
  t("TurnDash", &ControllerInput::TurnDash);
}

// ------------------------------------------------------------------------------ life cycle

void ControllerInput::Awake() {
  Instance = this;
  IMoveInput::Instance = this;
  leftCtrl_ = Keyboard::id("Left Ctrl");
  leftShift_ = Keyboard::id("Left Shift");
  r_ = Keyboard::id("R");
}

void ControllerInput::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
  if (IMoveInput::Instance.component() == this) IMoveInput::Instance.reset();
}

void ControllerInput::Start() {
  Player = host::Engine::instance().findObjectOfType<::Player>();
  if (!Player) host::Log::error("There are no Player character on scene");
  const bool runner =
      LevelMapType::Instance && LevelMapType::Instance->controllerType == LevelMapType::CONTROLLER::RUNNER;
  if (PLATFORM) PLATFORM->setActive(!runner);
  if (RUNNER) RUNNER->setActive(runner);
  keys_.refresh();
  showPowerAmount();
}

void ControllerInput::OnEnable() {
  // A control panel shown again must not keep a direction from before it was hidden.
  if (playing()) StopMove();
}

void ControllerInput::Update() {
  showPowerAmount();
  keys_.refresh();

  // Pausing belongs to the level being played: during the continue offer (time scale 0) a pause
  // press would resume the level behind the panel, and during a scene load it would carry a
  // stopped clock into the next scene.
  if (keys_.pressed(KeyBindings::Pause) && playing() && ILevelMenus::Instance) ILevelMenus::Instance->Pause();

  if (isMovingRight)
    MoveRight();
  else if (isMovingLeft)
    MoveLeft();

  // The one owner of the restart shortcut (in any state). With Left Shift held it is the
  // game manager's erase-everything shortcut instead, which loads the first scene.
  if (Keyboard::held(leftCtrl_) && Keyboard::pressed(r_) && !Keyboard::held(leftShift_)) {
    if (ILevelMenus::Instance)
      ILevelMenus::Instance->RestartGame();
    else if (GameManager::Instance)
      GameManager::Instance->ResetLevel();
  }
}

// ------------------------------------------------------------------------------ operations

bool ControllerInput::playing() const {
  return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

::Player* ControllerInput::player() {
  // The game manager may have swapped the placeholder for the chosen character after our start.
  if (!Player && GameManager::Instance) Player = GameManager::Instance->Player.get();
  return Player.get();
}

void ControllerInput::MoveLeft() {
  if (!playing()) return;
  if (::Player* p = player()) p->MoveLeft();
  isMovingLeft = true;
}

void ControllerInput::MoveRight() {
  if (!playing()) return;
  if (::Player* p = player()) p->MoveRight();
  isMovingRight = true;
}

void ControllerInput::StopMove() {
  if (::Player* p = player()) p->StopMove();
  isMovingLeft = isMovingRight = false;
}

void ControllerInput::FallDown() {
  if (!playing()) return;
  if (::Player* p = player()) p->input = {0, -1};
}

void ControllerInput::Jump() {
  if (!playing()) return;
  if (::Player* p = player()) p->Jump();
}

void ControllerInput::JumpOff() {
  if (!playing()) return;
  if (::Player* p = player()) p->JumpOff();
}

void ControllerInput::MeleeAttack() {
  if (!playing()) return;
  if (::Player* p = player()) p->MeleeAttack();
}

void ControllerInput::RangeAttack(bool power) {
  if (!playing()) return;
  ::Player* p = player();
  if (!p) return;
  if (!power) p->HoldingNormalBullet(true);
  p->RangeAttack(power);
}

void ControllerInput::NoHoldingNormalBullet() {
  if (::Player* p = player()) p->HoldingNormalBullet(false);
}

void ControllerInput::Dogge() {
  ::Player* p = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  if (!p) p = player();
  if (p) p->Dogge(false);
}

void ControllerInput::TurnJump(bool isOn) {
  if (btnJump) btnJump->setActive(isOn);
}
void ControllerInput::TurnMelee(bool isOn) {
  if (btnMelee) btnMelee->setActive(isOn);
}
void ControllerInput::TurnRange(bool isOn) {
  if (btnRange) btnRange->setActive(isOn);
}
void ControllerInput::TurnDash(bool isOn) {
  if (btnDash) btnDash->setActive(isOn);
}

void ControllerInput::showPowerAmount() {
  host::UiText* label = powerAmount.get();
  if (!label) return;
  const int amount = GlobalValue::powerBullet();
  if (amount == shownPowerAmount_) return;
  shownPowerAmount_ = amount;
  auto [end, ec] = std::to_chars(amountText_.data(), amountText_.data() + amountText_.size(), amount);
  label->setText(std::string_view(amountText_.data(), ec == std::errc() ? end - amountText_.data() : 0));
}
