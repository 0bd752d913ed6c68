#pragma once
// The level camera's small companions: a chase camera for scenes without the level camera, a menu
// camera that breathes in and out, and a component that keeps pictures in the player's drawing
// layer. (The parallax layer is FollowPlayerOffset.)
#include <vector>

#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"

// Chases `target` (else the object named "Character"), one unit ahead, a fraction of the gap per
// frame.
class CameraController : public host::Component {
 public:
  host::Ref<host::GameObject> target;
  float trackingSpeed = 2;
  template <class V>
  void fields(V& v) {
    v("target", target);
    v("trackingSpeed", trackingSpeed, host::FieldRange{0, 1000});
  }
  void Update() override;
};

// Zooms the camera on its object slowly in and out between minSize and maxSize, for ever.
class CameraAutoZoomInOutUI : public host::Component {
 public:
  float speed = 1;  // blend progress per second
  float minSize = 4;
  float maxSize = 5;
  template <class V>
  void fields(V& v) {
    v("speed", speed, host::FieldRange{0, 1000});
    v("minSize", minSize, host::FieldRange{0.01, 1000});
    v("maxSize", maxSize, host::FieldRange{0.01, 1000});
  }
  void Start() override;

 private:
  host::Coroutine Breathe();
};

// Keeps its own and its descendants' pictures and particles in the drawing layer named like the
// player's present physics layer.
class SetLayerFollowPlayer : public host::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  std::vector<host::Ref<host::SpriteRenderer>> sprites_;
  std::vector<host::Ref<host::ParticleSystem>> particles_;
  int lastLayer_ = -1;
};
