#include "ui/BtnDartUI.h"

#include <algorithm>
#include <cstdio>

#include "flow/GlobalValue.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/ui/Button.h"
#include "player/ControllerInput.h"

namespace {
constexpr host::Color kButtonFullStock{0.847f, 0.275f, 0.231f, 1};  // the palette's ember
constexpr host::Color kButtonNormalStock{0.169f, 0.133f, 0.22f, 1};  // ink, on the button's light badge
}  // namespace

void BtnDartUI::operations(host::OpTable<BtnDartUI>& t) { t("OnBtnPress", &BtnDartUI::OnBtnPress); }

void BtnDartUI::Start() {
  if (!image) image = getComponent<host::UiImage>();
  if (auto* button = getComponent<host::Button>()) {
    host::Ref<BtnDartUI> self = this;
    // The listener holds a reference rather than a bare this, so a click after the component is
    // gone does nothing.
    button->addListener([self] {
      if (self) self->OnBtnPress();
    });
  }
  coolDownCounter = timeMakeNewDart;
}

void BtnDartUI::OnBtnPress() {
  if (ControllerInput::Instance) ControllerInput::Instance->RangeAttack(false);
}

void BtnDartUI::Update() {
  const int darts = GlobalValue::Bullets();
  if (dartTxt) {
    std::snprintf(digits_, sizeof digits_, "%d", darts);
    dartTxt->setText(digits_);
    dartTxt->color = darts == GlobalValue::getDartLimited() ? kButtonFullStock : kButtonNormalStock;
  }
  if (darts > 0) {
    if (image) image->fillAmount = 1;
    coolDownCounter = timeMakeNewDart;
    return;
  }
  coolDownCounter -= host::Time::deltaTime();
  // A refill time of 0 or less makes a dart at once (and keeps the fill out of a division by 0).
  const float fill = timeMakeNewDart > 0 ? (timeMakeNewDart - coolDownCounter) / timeMakeNewDart : 1.0f;
  if (image) image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  if (coolDownCounter <= 0) {
    if (image) image->fillAmount = 1;
    GlobalValue::Bullets(darts + 1);
    coolDownCounter = timeMakeNewDart;
  }
}
