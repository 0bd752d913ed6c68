#pragma once
// Where an enemy looks for the player: a fan of line casts ahead (LookAHead), or a circle or a
// box beside it. The enemy asks with the direction it faces (+1 right, -1 left).
#include "common/LayerMaskField.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class CheckTargetHelper : public host::Component {
 public:
  enum class CheckTargetType { LookAHead = 0, Circle = 1, Box = 2 };

  CheckTargetType checkTargetType = CheckTargetType::LookAHead;
  LayerMaskField targetLayer;
  host::Ref<host::GameObject> checkPoint;  // the enemy itself when empty
  float detectDistance = 5;                // units ahead
  float width = 5;                         // height of the fan's end segment, units
  int numberLineCheck = 5;                 // the fan casts this many lines plus one
  float radius = 3;
  host::Vec2 circleOffset;
  host::Vec2 size{5, 2};
  host::Vec2 boxOffset;

  template <class V>
  void fields(V& v) {
    v("checkTargetType", checkTargetType);
    v("targetLayer", targetLayer);
    v("checkPoint", checkPoint);
    v("detectDistance", detectDistance, host::FieldRange{0, 1000});
    v("width", width, host::FieldRange{0, 1000});
    v("numberLineCheck", numberLineCheck, host::FieldRange{0, 100});
    v("radius", radius, host::FieldRange{0, 1000});
    v("circleOffset", circleOffset);
    v("size", size);
    v("boxOffset", boxOffset);
  }

  // The object detected, or nullptr.
  host::GameObject* CheckTarget(int direction);
  // The fan with another reach: true at the first line that hits.
  bool CheckTargetManual(int direction, float customDistance);

  int lastDirection() const { return lastDirection_; }

 private:
  host::Transform& origin() const;
  // Casts the fan; `firstOnly` stops at the first hit. Returns the lowest hitting line's object.
  host::GameObject* Fan(int direction, float distance, bool firstOnly);
  int lastDirection_ = 1;
};

