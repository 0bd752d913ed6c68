#pragma once
// A group of points for a boss (where it flies to, where it teleports to): made from a map
// polyline, each point becomes a child of the group, named Point1, Point2, ...
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class PointGroup : public host::Component {
 public:
  std::vector<host::Vec2> points;  // world units

  template <class V>
  void fields(V& v) {
    v("points", points);
  }

  void Awake() override;
};
