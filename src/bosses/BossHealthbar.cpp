#include "bosses/BossHealthbar.h"

#include <algorithm>
#include <cmath>

void BossHealthbar::Awake() {
  Instance = this;
  if (host::CanvasGroup* g = canvasG.get()) g->alpha = 0;
}

void BossHealthbar::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void BossHealthbar::Init(const std::string& icon, int max) {
  if (host::UiImage* portrait = bossIcon.get(); portrait && !icon.empty()) portrait->setSprite(icon);
  maxHealth = static_cast<float>(std::max(max, 1));
  UpdateHealth(max);
  if (host::CanvasGroup* g = canvasG.get()) g->alpha = 1;
}

void BossHealthbar::UpdateHealth(int current) {
  ratio_ = std::clamp(static_cast<float>(current) / maxHealth, 0.0f, 1.0f);
  if (host::GameObject* bar = forceGroundSprite.get()) bar->transform().setLocalScale({ratio_, 1, 1});
  if (host::CanvasGroup* g = canvasG.get()) g->alpha = ratio_ > 0 ? 1.0f : 0.0f;
}

double BossHealthbar::shownRatio() const {
  const host::CanvasGroup* g = canvasG.get();
  return g && g->alpha > 0 ? static_cast<double>(ratio_) : std::nan("");
}
