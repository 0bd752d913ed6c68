/*
 * Passes each hit on unchanged to the box set beforehand or found in Awake; with no box the hit is
 * dropped.
 */
#include "level/TreasureHitBox.h"

#include "level/BrokenTreasure.h"

void TreasureHitBox::Awake() {
  if (!box) box = gameObject()->getComponentInParent<BrokenTreasure>();
}

void TreasureHitBox::TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) {
  if (BrokenTreasure* b = box.get()) b->TakeDamage(damage, force, instigator, hitPoint);
}
