#pragma once
// The finish flag at the end of a level: the player reaching it finishes the level (the game
// manager opens the finish panel), and the flag starts waving. It works once: its logic is
// removed as soon as it has finished the level.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class GameFinishFlag : public host::Component {
 public:
  host::AudioClip sound;

  template <class V>
  void fields(V& v) {
    v("sound", sound);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
