#pragma once
// A mine, and the bomber enemy's bomb. It blinks its light while armed; with `autoCheckPlayer` it
// watches a circle around it and goes off when a target comes near. A hit from anything but its
// own blast sets it off. The blast hurts (and may freeze) what is within `radius` on
// `targetLayer`, shows its effects, shakes the camera and removes the mine.
//
// It explodes once: the flag is set before the blast, so two mines in each other's reach set each
// other off once each instead of without end, and a later hit, Init or Explode does nothing.
#include <vector>

#include "common/ICanTakeDamage.h"
#include "common/IWatchable.h"
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Miner : public host::Component, public ICanTakeDamage, public IWatchable {
 public:
  bool blowUpOnStart = false;
  host::Ref<host::SpriteRenderer> sprite;  // the first picture on this object if unset
  bool blinking = true;
  std::string imageOn, imageOff;  // pictures; an empty one leaves the picture as it is
  float delayOn = 0.8f, delayOff = 0.2f;  // s
  std::vector<host::Ref<host::GameObject>> ExplosionFX;
  host::AudioClip soundDestroy;
  bool autoCheckPlayer = false;
  float checkRadius = 2;
  bool canMakeDamage = true;
  bool canFreezeEnemy = false;
  int damageFromCenter = 100;
  float radius = 5;  // units
  LayerMaskField targetLayer;
  bool playEarthQuake = true;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1;

  template <class V>
  void fields(V& v) {
    v("blowUpOnStart", blowUpOnStart);
    v("sprite", sprite);
    v("blinking", blinking);
    v("imageOn", imageOn);
    v("imageOff", imageOff);
    v("delayOn", delayOn, host::FieldRange{0.01, 3600});
    v("delayOff", delayOff, host::FieldRange{0.01, 3600});
    v("ExplosionFX", ExplosionFX);
    v("soundDestroy", soundDestroy);
    v("autoCheckPlayer", autoCheckPlayer);
    v("checkRadius", checkRadius, host::FieldRange{0, 1000});
    v("canMakeDamage", canMakeDamage);
    v("canFreezeEnemy", canFreezeEnemy);
    v("damageFromCenter", damageFromCenter, host::FieldRange{0, 1000000});
    v("radius", radius, host::FieldRange{0, 1000});
    v("targetLayer", targetLayer);
    v("playEarthQuake", playEarthQuake);
    v("_eqTime", _eqTime, host::FieldRange{0, 60});
    v("_eqSpeed", _eqSpeed, host::FieldRange{0, 1000});
    v("_eqSize", _eqSize, host::FieldRange{0, 100});
  }
  static void operations(host::OpTable<Miner>& t) { t("Explode", &Miner::Explode); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Init(bool blowUpImmediately, int damageMax, float damageRadius);
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  void Explode();
  bool exploded() const { return exploded_; }
  double WatchState() const override { return exploded_ ? -1 : 0; }

  // Mines in the running scene, bombs included (the trace's `mines`).
  static int LiveCount() { return live_; }

 private:
  host::Coroutine CheckCo();
  host::Coroutine BlinkCo();
  void Show(const std::string& picture);

  // Set while this mine is counted in LiveCount; a copy starts uncounted.
  struct LiveMark {
    bool on = false;
    LiveMark() = default;
    LiveMark(const LiveMark&) {}
    LiveMark& operator=(const LiveMark&) { return *this; }
  };
  bool exploded_ = false;
  LiveMark counted_;
  static inline int live_ = 0;
};
