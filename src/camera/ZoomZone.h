#pragma once
// A trigger zone that zooms the level camera to `orthographicSize` while the player is inside.
// Zones may overlap: the camera keeps one request per zone the player is in (the last entered
// wins) and returns to its own size only when the player has left them all.
#include "host/core/Component.h"

class ZoomZone : public host::Component {
 public:
  float orthographicSize = 2.5f;  // the view size inside the zone
  bool isZooming = false;
  template <class V>
  void fields(V& v) {
    v("orthographicSize", orthographicSize, host::FieldRange{0.01, 1000});
  }
  void OnTriggerStay2D(host::Collider2D* other) override;
  void OnTriggerExit2D(host::Collider2D* other) override;
  void OnDisable() override;
};
