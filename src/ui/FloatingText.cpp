#include "ui/FloatingText.h"

#include <algorithm>

#include "common/SpawnSystemHelper.h"
#include "host/components/Rendering.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/ui/RectTransform.h"
#include "ui/MenuManager.h"

namespace {
constexpr int kPoolSize = 8;
}

// ---------------------------------------------------------------- one text

void FloatingText::OnEnable() {
  // A pooled copy comes back with the age of its last showing, which would end it at once.
  age_ = 0;
  if (!floatingText) floatingText = gameObject()->getComponentInChildren<host::UiText>();
}

void FloatingText::SetText(std::string_view text, host::Color color) {
  if (!floatingText) floatingText = gameObject()->getComponentInChildren<host::UiText>();
  if (!floatingText) return;
  floatingText->setText(text);
  floatingText->color = color;
  alpha_ = color.a;
}

void FloatingText::SetText(std::string_view text, host::Color color, host::Vec2 worldPos) {
  SetText(text, color);
  currentPos = worldPos;
  age_ = 0;
  // Placed right away, so a reused copy does not wait at its former position for the next Update.
  follow();
}

void FloatingText::follow() {
  host::Camera* camera = host::Camera::main();
  auto* rect = getComponent<host::RectTransform>();
  if (!camera || !rect) return;
  // The rise is in world units, before the conversion to pixels: at 0.8 units per second a text at
  // y = 2 stands at 2.4 after 0.5 s.
  const host::Vec2 at{currentPos.x, currentPos.y + riseSpeed * age_};
  const host::Vec3 pixel = camera->worldToScreenPoint(host::Vec3(at));
  rect->placeAtScreenPoint({pixel.x, pixel.y});
}

void FloatingText::Update() {
  age_ += host::Time::deltaTime();
  follow();
  if (floatingText && lifeTime > 0) {
    // Fades over the last third of its life.
    const float left = std::clamp((lifeTime - age_) / (lifeTime / 3), 0.0f, 1.0f);
    // Scales the alpha stored by SetText, not the current one, so the fade does not compound from
    // frame to frame. With a lifeTime of 1.2 the factor is 1 up to 0.8 s, 0.5 at 1.0 s and 0 at
    // 1.2 s.
    floatingText->color.a = alpha_ * left;
  }
  if (age_ >= lifeTime) gameObject()->setActive(false);  // back to the pool
}

// ---------------------------------------------------------------- the manager

void FloatingTextManager::Awake() {
  Instance = this;
  IFloatingTexts::Instance = this;
}

void FloatingTextManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
  if (IFloatingTexts::Instance.component() == this) IFloatingTexts::Instance.reset();
}

void FloatingTextManager::ShowMessage(std::string_view message, host::Vec2 at) {
  FloatingTextParameter text;
  text.message = message;  // a short message stays inside the string: nothing allocated
  ShowText(text, at);
}

void FloatingTextManager::ShowText(const FloatingTextParameter& para, host::Vec2 ownerPosition) {
  if (!FloatingText) {
    host::Log::error("Need place FloatingText to GameManage object");
    return;
  }
  // The pool grows by itself only for what it was asked to keep: texts come a few at a time.
  SpawnSystemHelper::EnsurePreloaded(FloatingText.get(), kPoolSize);
  host::GameObject* copy = SpawnSystemHelper::GetNextObject(FloatingText.get(), false);
  if (!copy) return;
  const host::Vec2 world = ownerPosition + para.localTextOffset;
  if (MenuManager::Instance) copy->setParent(MenuManager::Instance->gameObject(), false);
  auto* text = copy->getComponent<::FloatingText>();
  copy->setActive(true);
  if (text) text->SetText(para.message, para.textColor, world);
}
