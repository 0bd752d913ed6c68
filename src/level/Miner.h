#pragma once
// Stand-in for the mine of the traps and hazards work, which replaces this file: for now only the
// part the bomber enemy needs, its bomb. Init with blow-up-immediately explodes it at once; the
// blast hurts (and may freeze) what is within `radius` on `targetLayer`, shows its effects and
// removes the mine. It explodes once: the flag is set before the blast, so two bombs in each
// other's reach cannot set each other off without end.
#include <vector>

#include "common/ICanTakeDamage.h"
#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Miner : public host::Component, public ICanTakeDamage {
 public:
  bool blowUpOnStart = false;
  std::vector<host::Ref<host::GameObject>> ExplosionFX;
  host::AudioClip soundDestroy;
  bool canMakeDamage = true;
  bool canFreezeEnemy = false;
  int damageFromCenter = 100;
  float radius = 5;  // units
  LayerMaskField targetLayer;

  template <class V>
  void fields(V& v) {
    v("blowUpOnStart", blowUpOnStart);
    v("ExplosionFX", ExplosionFX);
    v("soundDestroy", soundDestroy);
    v("canMakeDamage", canMakeDamage);
    v("canFreezeEnemy", canFreezeEnemy);
    v("damageFromCenter", damageFromCenter, host::FieldRange{0, 1000000});
    v("radius", radius, host::FieldRange{0, 1000});
    v("targetLayer", targetLayer);
  }

  void OnEnable() override;
  void Init(bool blowUpImmediately, int damageMax, float damageRadius);
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  bool exploded() const { return exploded_; }

 private:
  void Explode();
  bool exploded_ = false;
};
