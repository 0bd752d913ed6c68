#pragma once
// The part of a breakable box that weapons find: the box itself is a solid block (on the layer
// the hero bumps from below), which swords and darts do not look for, so a child on a layer they
// do strike carries this and hands every hit to the box above it.
#include "common/ICanTakeDamage.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class BrokenTreasure;

class TreasureHitBox : public host::Component, public ICanTakeDamage {
 public:
  host::Ref<BrokenTreasure> box;  // the BrokenTreasure above this object if unset

  template <class V>
  void fields(V& v) {
    v("box", box);
  }

  void Awake() override;
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
};
