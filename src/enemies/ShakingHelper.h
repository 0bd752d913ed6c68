#pragma once
// Shakes an object in place: each frame it is put at its resting position plus a random offset
// that shrinks by `shakeDecay`, with a small random tilt. The shock of an enemy loops it.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class ShakingHelper : public host::Component {
 public:
  bool playOnStart = false;
  host::AudioClip sound;
  float shakeDecay = 0.02f;     // intensity lost per frame
  float shakeIntensity = 0.2f;  // units of offset at the start
  float wide = 0.2f;            // tilt per unit of intensity, degrees
  host::Ref<host::GameObject> Target;  // the own object when empty

  template <class V>
  void fields(V& v) {
    v("playOnStart", playOnStart);
    v("sound", sound);
    v("shakeDecay", shakeDecay, host::FieldRange{0, 100});
    v("shakeIntensity", shakeIntensity, host::FieldRange{0, 100});
    v("wide", wide, host::FieldRange{0, 360});
    v("Target", Target);
  }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void DoShake(bool loop);
  // Ends shaking and looping and puts the target back where it rested, so a shaken enemy is
  // never left inside a wall by its last offset.
  void StopShake();
  bool isShaking() const { return shaking_; }

 private:
  host::Transform& target() const;
  host::Vec3 restPosition_;
  host::Vec3 restRotation_;
  float intensity_ = 0;
  float decay_ = 0;
  bool loop_ = false;
  bool shaking_ = false;
};
