/*
 * Holds back a button's action until a spawned effect has ended. A click asks the shared manager
 * for an effect; if none is running, isWorking goes up and the button joins the static
 * ActionButton list. Hit on the effect schedules its destruction, and its OnDisable then tells the
 * manager. The manager lowers the flag and runs the listed buttons, each sending its message to
 * its target.
 */
#include "ui/DartButtonManager.h"

#include "camera/CameraPlay.h"
#include "flow/SoundManager.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Quat.h"
#include "host/ui/Button.h"

namespace {
constexpr float kSoundVolume = 0.6f;

// Where the pointer is, or was last: the first pointer listed this frame.
bool pointerPixel(host::Vec2& out) {
  const auto pointers = host::Keyboard::state().pointers();
  if (pointers.empty()) return false;
  out = pointers.front().pixel;
  return true;
}
}  // namespace

// ---------------------------------------------------------------- the manager

void DartButtonManager::Awake() {
  // A new scene: nothing pending belongs to it.
  ActionButton.clear();
}

void DartButtonManager::Start() { Instance = this; }

void DartButtonManager::OnDestroy() {
  // Only the current holder clears Instance, so a manager destroyed late does not wipe out one
  // that has already replaced it.
  if (Instance.get() == this) Instance.reset();
}

bool DartButtonManager::SpawnDartFX() {
  if (isWorking) return false;
  isWorking = true;
  host::Vec3 at;
  host::Vec2 pixel;
  if (host::Camera* camera = host::Camera::main(); camera && pointerPixel(pixel)) {
    at = camera->screenToWorldPoint(host::Vec3(pixel.x, pixel.y, 0));
    at.z = 0;
  }
  if (dartUiFx) host::Engine::instance().instantiate(*dartUiFx, at, host::Quat::identity());
  return true;
}

void DartButtonManager::CallButtonAction() {
  // Lowered before the actions run, so an action may start a new effect at once; a button added
  // then waits for that effect, because the loop below walks the copy.
  isWorking = false;
  // Each action takes itself off the list as it runs: run over a copy.
  const std::vector<host::Ref<DartButtonUI>> pending = ActionButton;
  for (const auto& button : pending)
    if (button) button->CallFunction();
}

// ---------------------------------------------------------------- a button

void DartButtonUI::operations(host::OpTable<DartButtonUI>& t) {
  t("OnClick", &DartButtonUI::OnClick);
  t("CallFunction", &DartButtonUI::CallFunction);
}

void DartButtonUI::Start() {
  if (auto* button = getComponent<host::Button>()) {
    host::Ref<DartButtonUI> self = this;
    button->addListener([self] {
      if (self) self->OnClick();
    });
  }
}

void DartButtonUI::OnClick() {
  DartButtonManager* manager = DartButtonManager::Instance.get();
  // A click refused by SpawnDartFX is dropped, not queued for later.
  if (manager && manager->SpawnDartFX()) DartButtonManager::ActionButton.push_back(this);
}

void DartButtonUI::CallFunction() {
  auto& list = DartButtonManager::ActionButton;
  // Takes off the first entry for this button. A direct call with no entry in the list still sends
  // the message.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (target) target->sendMessage(message, host::OpArg::of(setValue ? 1 : 0));
}

// ---------------------------------------------------------------- the effect

void DartChooseUiFx::operations(host::OpTable<DartChooseUiFx>& t) { t("Hit", &DartChooseUiFx::Hit); }

void DartChooseUiFx::Start() { SoundManager::PlaySfx(startSound, kSoundVolume); }

void DartChooseUiFx::Hit() {
  SoundManager::PlaySfx(hitSound, kSoundVolume);
  if (hitFX) host::Engine::instance().instantiate(*hitFX, transform().position(), host::Quat::identity());
  CameraPlay::EarthQuakeShake(0.1f, 60, 1);
  // The delay is what separates impact from action: with the default 0.15 s the object goes 0.15 s
  // after the hit, and OnDisable then releases the waiting button.
  host::Engine::instance().destroy(gameObject(), callFunctionDelay);
}

void DartChooseUiFx::OnDisable() {
  // Switched off or destroyed: the effect is over either way, and the waiting action runs once.
  if (told_) return;
  told_ = true;
  if (DartButtonManager::Instance) DartButtonManager::Instance->CallButtonAction();
  host::Engine::instance().destroy(gameObject());
}
