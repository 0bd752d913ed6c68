/*
 * A click spawns the dart effect, moves it to the first listed pointer's pixel and schedules
 * functionCall on targetScript; disabling the component drops a call still pending.
 */
#include "ui/BtnShowDartHitFX.h"

#include "host/components/Keyboard.h"
#include "host/core/Engine.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"

void BtnShowDartHitFX::operations(host::OpTable<BtnShowDartHitFX>& t) {
  t("OnClick", &BtnShowDartHitFX::OnClick);
  t("CallFunction", &BtnShowDartHitFX::CallFunction);
}

void BtnShowDartHitFX::Start() {
  if (auto* button = getComponent<host::Button>()) {
    host::Ref<BtnShowDartHitFX> self = this;
    button->addListener([self] {
      if (self) self->OnClick();
    });
  }
}

void BtnShowDartHitFX::OnClick() {
  if (dartFX) {
    host::GameObject* fx = host::Engine::instance().instantiate(*dartFX, gameObject());
    const auto pointers = host::Keyboard::state().pointers();
    if (fx && !pointers.empty())
      if (auto* rect = fx->getComponent<host::RectTransform>()) rect->placeAtScreenPoint(pointers.front().pixel);
  }
  // A new click restarts the wait: with the default 0.25 s, clicks at 0 s and 0.1 s run the
  // operation once, at 0.35 s.
  cancelInvoke("CallFunction");
  invoke("CallFunction", timeCallFunction);
}

void BtnShowDartHitFX::CallFunction() {
  if (targetScript) targetScript->sendMessage(functionCall);
}

void BtnShowDartHitFX::OnDisable() { cancelInvoke(); }
