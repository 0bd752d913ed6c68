#pragma once
// A trigger zone under a hanging weight (or, later, a monster): the player entering it lets the
// weight's body fall under gravity. It reacts on every entry; once the weight is gone it does
// nothing.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class DetectMonsterFalling : public host::Component {
 public:
  host::Ref<host::GameObject> monsterIV;  // the object with the hanging body
  host::AudioClip soundShowUp;

  template <class V>
  void fields(V& v) {
    v("monsterIV", monsterIV);
    v("soundShowUp", soundShowUp);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
