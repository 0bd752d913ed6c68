#pragma once
// A turret's shot: it flies straight to the destination its spawner gave it and goes away there.
// With `canBeKill` a hit destroys it, and a hit by the player's dart scores `pointToGivePlayer`.
// It goes once: a second hit in the same frame pays nothing.
#include "common/ICanTakeDamage.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class PathedProjectile : public host::Component, public ICanTakeDamage {
 public:
  bool canBeKill = true;
  host::Ref<host::GameObject> DestroyEffect;
  int pointToGivePlayer = 0;
  host::AudioClip soundDestroy;
  float soundDestroyVolume = 0.5f;

  template <class V>
  void fields(V& v) {
    v("canBeKill", canBeKill);
    v("DestroyEffect", DestroyEffect);
    v("pointToGivePlayer", pointToGivePlayer);
    v("soundDestroy", soundDestroy);
    v("soundDestroyVolume", soundDestroyVolume, host::FieldRange{0, 1});
  }

  void Initalize(host::Vec3 destination, float speed);
  void Update() override;
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  bool isDead() const { return dead_; }

 private:
  void Remove();
  host::Vec3 destination_;
  float speed_ = 0;
  bool dead_ = false;
};
