#include "ui/MapControllerUI.h"

#include <algorithm>

#include "camera/BlackScreenSprite.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Log.h"
#include "host/data/SceneManager.h"

namespace {
constexpr float kCoverSeconds = 0.1f;  // the cover's fade each way during a page turn
constexpr int kUnlockAllLevels = 1000;
const host::Color kDot{1, 1, 1, 0.5f};
const host::Color kDotShown{1.0f, 0.84f, 0.2f, 1};
constexpr float kDotSize = 28, kDotShownSize = 38;

void cover(bool show, float seconds) {
  BlackScreenSprite* s = BlackScreenSprite::instance.get();
  if (!s) return;
  if (show)
    s->Show(seconds);
  else
    s->Hide(seconds);
}
}  // namespace

void MapControllerUI::operations(host::OpTable<MapControllerUI>& t) {
  t("Next", &MapControllerUI::Next);
  t("Pre", &MapControllerUI::Pre);
  t("SetCurrentWorld", &MapControllerUI::SetCurrentWorld);
  t("SetMapPosition", &MapControllerUI::SetMapPosition);
  t("UnlockAllLevels", &MapControllerUI::UnlockAllLevels);
}

void MapControllerUI::Awake() { Instance = this; }

void MapControllerUI::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

// Data may hold 0 blocks or 0 levels per block: both count as 1, so no page is out of range and
// no division by zero happens.
int MapControllerUI::blocks() const { return std::max(1, howManyBlocks); }

float MapControllerUI::clampX(float x) const { return std::clamp(x, -step * static_cast<float>(blocks() - 1), 0.0f); }

void MapControllerUI::OnEnable() {
  // A page turn cut short by closing the world choice stopped with the press locked and the cover
  // up: a pager that comes back starts unlocked and uncovered.
  allowPressButton = true;
  cover(false, 0);
  SoundManager::PlayMusic(music, true);
  host::Log::warning("ON ENALBE");
  // Opens on the block of the highest unlocked level. At each multiple of levelPerBlock this is
  // the page after that level's own page, as the design asks (10 per block: level 10 opens page 1).
  const int block = std::clamp(GlobalValue::LevelHighest() / std::max(1, levelPerBlock) + 1, 1, blocks());
  currentPos = block - 1;
  newPosX = clampX(-step * static_cast<float>(block - 1));
  SetMapPosition();
  updateDots();
}

void MapControllerUI::OnDisable() {
  if (SoundManager* sound = SoundManager::Instance.get()) SoundManager::PlayMusic(sound->musicsGame, true);
}

void MapControllerUI::SetMapPosition() {
  if (BlockLevel) BlockLevel->anchoredPosition.x = newPosX;
}

void MapControllerUI::SetCurrentWorld(int world) {
  const int block = std::clamp(world, 1, blocks());
  currentPos = block - 1;
  newPosX = clampX(-step * static_cast<float>(block - 1));
  SetMapPosition();
  updateDots();
}

void MapControllerUI::updateDots() {
  const size_t n = std::min(Dots.size(), static_cast<size_t>(blocks()));
  for (size_t i = 0; i < n; ++i) {
    host::UiImage* dot = Dots[i].get();
    if (!dot) continue;
    const bool shown = static_cast<int>(i) == currentPos;
    dot->color = shown ? kDotShown : kDot;
    if (auto* rect = dot->getComponent<host::RectTransform>()) {
      const float size = shown ? kDotShownSize : kDotSize;
      rect->sizeDelta = {size, size};
    }
  }
  if (btnNext) btnNext->interactable = currentPos < blocks() - 1;
  if (btnPre) btnPre->interactable = currentPos > 0;
}

void MapControllerUI::Next() {
  if (!allowPressButton) return;
  allowPressButton = false;
  SoundManager::Click();
  if (newPosX <= clampX(-step * static_cast<float>(blocks() - 1))) {
    allowPressButton = true;
    return;
  }
  currentPos = std::min(currentPos + 1, blocks() - 1);
  newPosX = clampX(newPosX - step);
  startCoroutine(TurnPage());
}

void MapControllerUI::Pre() {
  if (!allowPressButton) return;
  allowPressButton = false;
  SoundManager::Click();
  if (newPosX >= 0) {
    allowPressButton = true;
    return;
  }
  currentPos = std::max(currentPos - 1, 0);
  newPosX = clampX(newPosX + step);
  startCoroutine(TurnPage());
}

host::Coroutine MapControllerUI::TurnPage() {
  cover(true, kCoverSeconds);
  co_await host::WaitForSeconds{kCoverSeconds};
  SetMapPosition();
  cover(false, kCoverSeconds);
  updateDots();
  allowPressButton = true;
}

void MapControllerUI::UnlockAllLevels() {
  GlobalValue::LevelHighest(GlobalValue::LevelHighest() + kUnlockAllLevels);
  host::SceneManager::loadScene(host::SceneManager::activeSceneIndex());
  SoundManager::Click();
}
