#include "ui/Menu_GUI.h"

#include <cstdio>

#include "flow/DefaultValue.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelMapType.h"
#include "host/components/Animation.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

namespace {
// The dart counter turns red when the stock is at its capacity (the palette's ember).
constexpr host::Color kCounterFullStock{0.847f, 0.275f, 0.231f, 1};
constexpr host::Color kCounterNormalStock = host::Color::white();
// An empty scroll slot shows its picture dimmed.
constexpr float kEmptySlotAlpha = 0.3f;
}  // namespace

void Menu_GUI::Awake() { Instance = this; }

void Menu_GUI::OnDestroy() {
  // Clears Instance only while it still points here, so a late destroy cannot drop a newer panel's
  // entry.
  if (Instance.get() == this) Instance.reset();
}

void Menu_GUI::Start() {
  if (DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax && bulletText)
    bulletText->gameObject()->setActive(false);
  if (LevelMapType::Instance && LevelMapType::Instance->levelType == LevelMapType::LEVELTYPE::BossFight &&
      scrollGroup)
    scrollGroup->setActive(false);
  // The level start may have lit the slots of scrolls found in an earlier play already.
  const bool found[] = {isScroll1Collected, isScroll2Colltected, isScroll3Collected};
  for (int id = 1; id <= 3; ++id)
    if (static_cast<size_t>(id) <= scrollIcons.size() && scrollIcons[id - 1])
      scrollIcons[id - 1]->color.a = found[id - 1] ? 1.0f : kEmptySlotAlpha;
  firstPlay = false;
}

void Menu_GUI::OnEnable() {
  // Slots shown again show what was collected (their animation restarts when re-shown).
  if (firstPlay) return;
  if (isScroll1Collected) markSlot(1, "isCollected");
  if (isScroll2Colltected) markSlot(2, "isCollected");
  if (isScroll3Collected) markSlot(3, "isCollected");
}

void Menu_GUI::ScrollCollectAnim(int ID, bool noAnimation) {
  if (ID < 1 || ID > 3) return;
  bool& flag = ID == 1 ? isScroll1Collected : ID == 2 ? isScroll2Colltected : isScroll3Collected;
  flag = true;
  markSlot(ID, noAnimation ? "isCollected" : "collect");
}

// Callers must pass 1 to 3: any ID but 1 and 2 picks the third animation, and 0 would index the
// pictures at -1.
void Menu_GUI::markSlot(int ID, const char* trigger) {
  host::AnimatorComponent* anim = (ID == 1 ? scroll1Anim : ID == 2 ? scroll2Anim : scroll3Anim).get();
  if (anim) anim->setTrigger(trigger);
  if (static_cast<size_t>(ID) <= scrollIcons.size() && scrollIcons[ID - 1]) scrollIcons[ID - 1]->color.a = 1;
}

void Menu_GUI::Update() {
  const GameManager* gm = GameManager::Instance.get();
  if (scoreText) {
    std::snprintf(buffer_, sizeof buffer_, "%07d", gm ? gm->Point : 0);
    scoreText->setText(buffer_);
  }
  if (coinText) {
    std::snprintf(buffer_, sizeof buffer_, "%d", GlobalValue::SavedCoins());
    coinText->setText(buffer_);
  }
  if (bulletText) {
    const int darts = GlobalValue::Bullets(), limit = GlobalValue::getDartLimited();
    std::snprintf(buffer_, sizeof buffer_, "%d/%d", darts, limit);
    bulletText->setText(buffer_);
    bulletText->color = darts == limit ? kCounterFullStock : kCounterNormalStock;
  }
  if (liveTxt) {
    std::snprintf(buffer_, sizeof buffer_, "%d", GlobalValue::SaveLives());
    liveTxt->setText(buffer_);
  }
}
