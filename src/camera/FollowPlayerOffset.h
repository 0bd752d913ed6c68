#pragma once
// A parallax layer of the background: it follows `speed` percent of the main camera's motion
// since the level started (100 stays still on screen, 0 stays put in the world), so farther
// layers, following more, drift past slower. The layer's pictures may repeat every
// `repeatWidth` units; the layer then jumps by whole repeats to stay centred on the view, which
// looks the same and keeps a short row of pictures covering any camera position.
//
// The layer is placed again right after the level camera moves (CameraFollow calls
// FollowAll()), so it never trails the view by a frame, and in its own late step for cameras
// moved by other means. Both give the same place: it depends only on where the camera is.
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"

class FollowPlayerOffset : public host::Component {
 public:
  float speed = 1;        // percent of the camera's motion that the layer follows
  float repeatWidth = 0;  // units after which the layer's pictures repeat; 0: they do not
  template <class V>
  void fields(V& v) {
    v("speed", speed, host::FieldRange{-1000, 1000});
    v("repeatWidth", repeatWidth, host::FieldRange{0, 100000});
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Places the layer for the main camera's present position.
  void Follow();
  // Places every enabled layer (the level camera calls it after each move).
  static void FollowAll();

 private:
  bool takeStart();
  bool started_ = false;
  host::Vec3 start_;        // the layer's position when it was created
  host::Vec3 cameraStart_;  // the main camera's position then
  static std::vector<FollowPlayerOffset*>& live();
};
