#pragma once
// The flag of a checkpoint: shows `reachedSprite` (and plays the level's checkpoint sound) the
// first time the player stores this checkpoint. The player tells it by the message
// "CheckpointReached"; the checkpoint itself is only its tag and trigger box.
#include <string>

#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class CheckpointFlag : public host::Component {
 public:
  host::Ref<host::SpriteRenderer> flag;  // the first picture below this object if unset
  std::string reachedSprite;             // picture of a reached checkpoint
  bool reached = false;

  template <class V>
  void fields(V& v) {
    v("flag", flag);
    v("reachedSprite", reachedSprite);
    v("reached", reached);
  }
  static void operations(host::OpTable<CheckpointFlag>& t) {
    t("CheckpointReached", &CheckpointFlag::CheckpointReached);
  }

  void Awake() override;
  void CheckpointReached();
};
