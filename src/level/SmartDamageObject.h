#pragma once
// Something that breaks after enough hits (a cracked rock): each hit takes its damage off the
// health, showing the hurt effect, until it breaks with its destroy effect and goes away. With
// `canBeHit` false it ignores every hit.
#include "common/ICanTakeDamage.h"
#include "common/IWatchable.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class SmartDamageObject : public host::Component, public ICanTakeDamage, public IWatchable {
 public:
  bool canBeHit = true;
  host::Ref<host::GameObject> HurtEffect, DestroyEffect;
  float health = 50;
  float currentHealth = 0;
  host::AudioClip hurtSound, deadSound;
  bool isDead = false;

  template <class V>
  void fields(V& v) {
    v("canBeHit", canBeHit);
    v("HurtEffect", HurtEffect);
    v("DestroyEffect", DestroyEffect);
    v("health", health, host::FieldRange{0.001, 1e9});
    v("hurtSound", hurtSound);
    v("deadSound", deadSound);
  }

  void Awake() override { currentHealth = health; }
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  double WatchHealth() const override { return currentHealth; }
};
