#pragma once
// The gate key: when the player walks into it the game manager's key flag is set (the level
// interface shows the key icon; a locked gate spends it) and the key is gone. Taken once, however
// many of the player's colliders arrive in the same step.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class KeyItem : public host::Component {
 public:
  host::AudioClip sound;
  host::Ref<host::GameObject> effect;
  bool isTaken = false;

  template <class V>
  void fields(V& v) {
    v("sound", sound);
    v("effect", effect);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
