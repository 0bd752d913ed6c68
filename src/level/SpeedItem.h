#pragma once
// The speed boot: when the player walks into it the player runs `mulSpeed` times faster for
// `time` seconds, with a trail of ghost images if allowed. Taken once, however many of the
// player's colliders arrive in the same step.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class SpeedItem : public host::Component {
 public:
  float mulSpeed = 1.5f;
  float time = 10;  // seconds
  host::Ref<host::GameObject> Effect;
  host::AudioClip sound;
  bool allowShadowEffect = true;
  float soundVolume = 0.5f;
  bool isTaken = false;

  template <class V>
  void fields(V& v) {
    v("mulSpeed", mulSpeed, host::FieldRange{0, 10});
    v("time", time, host::FieldRange{0, 3600});
    v("Effect", Effect);
    v("sound", sound);
    v("allowShadowEffect", allowShadowEffect);
    v("soundVolume", soundVolume, host::FieldRange{0, 1});
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};
