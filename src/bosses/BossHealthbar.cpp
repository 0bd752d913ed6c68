#include "bosses/BossHealthbar.h"

#include <algorithm>
#include <cmath>

host::CanvasGroup* BossHealthbar::group() {
  if (!canvasG) canvasG = getComponent<host::CanvasGroup>();
  return canvasG.get();
}

void BossHealthbar::Awake() {
  Instance = this;
  if (host::CanvasGroup* g = group()) g->alpha = 0;
}

void BossHealthbar::Start() {
  // A group added after this component was made is only found now.
  if (host::CanvasGroup* g = group(); g && !shown_) g->alpha = 0;
}

void BossHealthbar::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void BossHealthbar::Init(const std::string& icon, int max) {
  if (host::UiImage* portrait = bossIcon.get(); portrait && !icon.empty()) portrait->setSprite(icon);
  maxHealth = static_cast<float>(std::max(max, 1));
  shown_ = true;
  UpdateHealth(max);
}

void BossHealthbar::UpdateHealth(int current) {
  ratio_ = std::clamp(static_cast<float>(current) / maxHealth, 0.0f, 1.0f);
  if (host::GameObject* bar = forceGroundSprite.get()) bar->transform().setLocalScale({ratio_, 1, 1});
  shown_ = ratio_ > 0;
  if (host::CanvasGroup* g = group()) g->alpha = shown_ ? 1.0f : 0.0f;
}

double BossHealthbar::shownRatio() const { return shown_ ? static_cast<double>(ratio_) : std::nan(""); }
