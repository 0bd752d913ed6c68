#include "ui/BlackScreenUI.h"

#include "host/core/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UiImage.h"

void BlackScreenUI::operations(host::OpTable<BlackScreenUI>& t) {
  // The cast picks the one-argument Show, since the name is overloaded.
  t("Show", static_cast<void (BlackScreenUI::*)(float)>(&BlackScreenUI::Show));
  t("Hide", &BlackScreenUI::Hide);
}

void BlackScreenUI::Start() {
  instance = this;
  if (!canvas) canvas = getComponent<host::CanvasGroup>();
  if (!image) image = getComponent<host::UiImage>();
  if (canvas) canvas->alpha = 0;
}

void BlackScreenUI::OnDestroy() {
  // A newer cover may already have taken the reference, which must then stay.
  if (instance.get() == this) instance.reset();
}

void BlackScreenUI::Show(float timer) { Show(timer, host::Color::black()); }

void BlackScreenUI::Show(float timer, host::Color color) {
  if (image) image->color = color;
  if (!canvas) return;
  // Each fade starts from its own end, wherever an earlier one had got to.
  canvas->alpha = 0;
  canvas->fade(1, timer);
}

void BlackScreenUI::Hide(float timer) {
  if (!canvas) return;
  canvas->alpha = 1;
  canvas->fade(0, timer);
}

void BlackScreenUI::ClearWhiteCover() {
  BlackScreenUI* cover = instance.get();
  if (!cover || !cover->canvas || !cover->image) return;
  const host::Color c = cover->image->color;
  if (c.r + c.g + c.b < 1.5f) return;  // a dark cover
  cover->canvas->stopFade();
  cover->canvas->alpha = 0;
}
