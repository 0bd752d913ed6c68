#pragma once
// A main-menu tool that erases or unlocks all progress on request.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class SoundManager;

class ResetData : public host::Component {
 public:
  host::Ref<SoundManager> soundManager;

  void Start() override;
  // Erases the whole preference store and reloads the active scene.
  void Reset();
  // Opens every world and level and reloads the active scene.
  void UnlockAll();

  static void operations(host::OpTable<ResetData>& t);
};
