#include "ui/MainMenu_World.h"

#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/prefs/PrefStore.h"
#include "host/ui/Button.h"
#include "ui/MapControllerUI.h"
#include "ui/ShowObject.h"

void MainMenu_World::Start() {
  locked_ = host::Prefs::store().getInt(GlobalValue::WorldReached, 1) < worldNumber;
  ::ui::ShowObject(Locked, locked_);
  if (auto* button = getComponent<host::Button>()) button->interactable = !locked_;
}

void MainMenu_World::Choose() {
  if (locked_) return;
  SoundManager::Click();
  if (MapControllerUI* pager = MapControllerUI::Instance.get()) pager->SetCurrentWorld(worldNumber);
}
