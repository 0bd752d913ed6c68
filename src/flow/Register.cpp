/*
 * Ties the game flow to the host by registering its components, adding its trace column and taking
 * over the command-line level.
 */
#include "flow/Register.h"

#include <limits>

#include "flow/CharacterHolder.h"
#include "flow/DefaultValue.h"
#include "flow/GameManager.h"
#include "flow/GameMode.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/LevelMapType.h"
#include "flow/LevelSounds.h"
#include "flow/ResetData.h"
#include "flow/SoundManager.h"
#include "host/core/Launch.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"

void registerFlowComponents() {
  host::registerComponent<GameManager>();
  host::registerComponent<SoundManager>();
  host::registerComponent<DefaultValue>();
  host::registerComponent<GameMode>();
  host::registerComponent<CharacterHolder>();
  host::registerComponent<LevelManager>();
  host::registerComponent<LevelMapType>();
  host::registerComponent<ResetData>();
  host::registerComponent<ChangeGameMusic>();
  host::registerComponent<Sound3DObject>();
  host::registerComponent<PlaySoundWhenObjMovingHelper>();
  host::registerComponent<PlaySoundWhenPlayerInRange>();
}

void registerFlowTraceColumns() {
  // Instance is looked up at each call, so the column follows the manager from scene to scene. NaN
  // marks the absence of one, as an integer could be read as a state.
  host::Trace::addColumn("state", [] {
    GameManager* gm = GameManager::Instance.get();
    return gm ? static_cast<double>(static_cast<int>(gm->State)) : std::numeric_limits<double>::quiet_NaN();
  });
}

void applyFlowLaunchOptions() {
  const int level = host::Launch::get().level;
  // A negative levelPlaying means none chosen yet: with --level 3, -1 becomes 3, but a later 4
  // stays 4.
  if (level > 0 && GlobalValue::levelPlaying < 0) GlobalValue::levelPlaying = level;
}
