#pragma once
// The picture of a hazard zone whose size comes from the level map (a spike strip, a fire patch,
// a pool of deep water): at start it lays copies of one picture cell over the zone's trigger
// box, side by side along its width (and stacked over its height with `fillHeight`), so the
// picture keeps its proportions however long the designer drew the zone.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class ZonePicture : public host::Component {
 public:
  host::Ref<host::GameObject> cell;  // a template with a SpriteRenderer (and maybe an Animator)
  host::Vec2 cellSize{1, 1};         // units: the picture's size before it is fitted to the zone
  bool fillHeight = false;           // stack cells over the whole height, not one row at the bottom
  host::Ref<host::GameObject> lowerCell;  // with fillHeight: the rows under the top one (a pool's depth)

  template <class V>
  void fields(V& v) {
    v("cell", cell);
    v("cellSize", cellSize);
    v("fillHeight", fillHeight);
    v("lowerCell", lowerCell);
  }

  void Start() override;
};
