#include "level/ScrollItem.h"

#include "flow/DefaultValue.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"
#include "ui/Menu_GUI.h"

using namespace host;

namespace {
// The scroll marks are kept only in a real level, which has its tuning object.
bool KeepsMarks() { return static_cast<bool>(DefaultValue::Instance); }

void FillSlot(int id, bool noAnimation) {
  if (Menu_GUI* gui = Menu_GUI::Instance.get()) gui->ScrollCollectAnim(id, noAnimation);
}
}  // namespace

void ScrollItem::Collect() {
  if (isCollected) return;
  isCollected = true;
  if (KeepsMarks() && GlobalValue::IsScrollLevelAte(ID)) {
    // Found in an earlier play: it appeared after the level-start check, so only show the slot.
    FillSlot(ID, true);
    Engine::instance().destroy(gameObject());
    return;
  }
  if (KeepsMarks()) {
    GlobalValue::Scroll(level::SaturatingAdd(GlobalValue::Scroll(), 1));
    GlobalValue::SetScrollLevelAte(ID);
  }
  SoundManager::PlaySfx(sound);
  level::PlaceEffect(effect.get(), transform().position());
  FillSlot(ID, false);
  GlobalValue::SavedCoins(level::SaturatingAdd(GlobalValue::SavedCoins(), giveCoin));
  GlobalValue::SaveLives(level::SaturatingAdd(GlobalValue::SaveLives(), giveLive));
  Engine::instance().destroy(gameObject());
}

void ScrollItem::CheckCollected() {
  if (!KeepsMarks() || !GlobalValue::IsScrollLevelAte(ID)) return;
  FillSlot(ID, true);
  Engine::instance().destroy(gameObject());
}
