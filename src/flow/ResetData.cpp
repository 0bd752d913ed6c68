#include "flow/ResetData.h"

#include <climits>

#include "flow/CharacterHolder.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/data/SceneManager.h"
#include "host/prefs/PrefStore.h"

void ResetData::operations(host::OpTable<ResetData>& t) {
  t("Reset", &ResetData::Reset);
  t("UnlockAll", &ResetData::UnlockAll);
}

void ResetData::Start() {
  soundManager = host::Engine::instance().findObjectOfType<SoundManager>();
  if (CharacterHolder::Instance) CharacterHolder::Instance->GetPickedCharacter();
}

void ResetData::Reset() {
  GameSettings::EraseProgress();  // progress goes, the player's settings stay
  host::SceneManager::loadSceneAsync(host::SceneManager::activeSceneIndex());
  SoundManager::Click();
}

// Only the progress marks are raised; unlike Reset, this does not clear the store first.
void ResetData::UnlockAll() {
  host::Prefs::store().setInt(GlobalValue::WorldReached, INT_MAX);
  GlobalValue::LevelHighest(9999);
  host::SceneManager::loadSceneAsync(host::SceneManager::activeSceneIndex());
  SoundManager::Click();
}
