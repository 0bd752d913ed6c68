#pragma once
// The magnet power-up: when the player walks into it the level's Magnet works for `timeUse`
// seconds. Taken once, however many of the player's colliders arrive in the same step; in a level
// without a Magnet it is still used up (sound and effect only).
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class MagnetItem : public host::Component {
 public:
  float timeUse = 10;  // seconds
  host::Ref<host::GameObject> Effect;
  host::AudioClip sound;
  float soundVolume = 0.5f;
  bool isTaken = false;

  template <class V>
  void fields(V& v) {
    v("timeUse", timeUse, host::FieldRange{0, 3600});
    v("Effect", Effect);
    v("sound", sound);
    v("soundVolume", soundVolume, host::FieldRange{0, 1});
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
