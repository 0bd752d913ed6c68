#pragma once
// The ray layout shared by everything that probes the level with short rays from the corners and
// edges of its collision box: the walking controller (Controller2D) and, later, moving platforms
// and falling hazards that look for passengers.
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "common/LayerMaskField.h"

class RaycastController : public host::Component {
 public:
  // Rays start this far inside the box, so a box resting on a surface still sees it.
  static constexpr float skinWidth = 0.015f;

  struct RaycastOrigins {
    host::Vec2 topLeft, topRight, bottomLeft, bottomRight;
  };

  LayerMaskField collisionMask;
  bool horizontalCollide = true;
  int horizontalRayCount = 4;
  int verticalRayCount = 4;
  float horizontalRaySpacing = 0;
  float verticalRaySpacing = 0;
  host::Ref<host::BoxCollider2D> boxcollider;
  RaycastOrigins raycastOrigins;

  template <class V>
  void fields(V& v) {
    v("collisionMask", collisionMask);
    v("horizontalCollide", horizontalCollide);
    v("horizontalRayCount", horizontalRayCount, host::FieldRange{2, 100});
    v("verticalRayCount", verticalRayCount, host::FieldRange{2, 100});
    v("boxcollider", boxcollider);
  }

  void Awake() override;
  void Start() override;

  void CalculateRaySpacing();
  void UpdateRaycastOrigins();
  // The collision box's world bounds, unshrunk (empty without a box).
  host::Rect bounds() const;

 protected:
  // The collision box's world bounds shrunk by the skin on every side. Computed from the box and
  // its transform rather than from the physics world, so it is exact right after the owner moved.
  // Characters do not rotate: a rotated box is treated as its unrotated extent about its centre.
  host::Rect shrunkBounds() const { return shrink(bounds()); }
  static host::Rect shrink(host::Rect r);
  bool spacingReady_ = false;
};
