#pragma once
// The kinematic collision controller every walking character moves through. The owner hands it
// one frame's displacement; the controller shortens it so the box stops a skin's width before
// solid surfaces, bends it along slopes, lets the owner pass up through one-way platforms (tag
// "Through") and drop down through them on request, records on which sides the box touched
// something, and moves the object. It keeps no velocity and applies no gravity: that is the
// owner's business.
#include "host/core/TypeInfo.h"
#include "common/RaycastController.h"

// A blocking hit kept in the contact record. It holds a checked reference, because the record
// outlives the frame and the object hit may be destroyed in between.
struct ControllerHit {
  host::Vec2 point;
  host::Vec2 normal;
  float distance = 0;
  host::Ref<host::Collider2D> collider;

  explicit operator bool() const { return collider.get() != nullptr; }
  host::GameObject* gameObject() const {
    host::Collider2D* c = collider.get();
    return c ? c->gameObject() : nullptr;
  }
  static ControllerHit from(const host::RaycastHit2D& h) { return {h.point, h.normal, h.distance, h.collider}; }
};

class Controller2D : public RaycastController {
 public:
  struct CollisionInfo {
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;
    ControllerHit ClosestHit;
    bool climbingSlope = false;
    bool descendingSlope = false;
    float slopeAngle = 0;
    float slopeAngleOld = 0;
    host::Vec3 velocityOld;
    int faceDir = 1;
    bool fallingThroughPlatform = false;

    // Clears the per-move contacts; the hit, the requested move, the facing and the drop-through
    // flag carry over to the next move.
    void Reset() {
      above = below = false;
      left = right = false;
      climbingSlope = descendingSlope = false;
      slopeAngleOld = slopeAngle;
      slopeAngle = 0;
    }
  };

  float maxClimbAngle = 80;
  float maxDescendAngle = 80;
  float checkGroundAheadLength = 0.35f;
  CollisionInfo collisions;
  host::Vec2 playerInput;
  bool HandlePhysic = true;

  template <class V>
  void fields(V& v) {
    RaycastController::fields(v);
    v("maxClimbAngle", maxClimbAngle, host::FieldRange{0, 90});
    v("maxDescendAngle", maxDescendAngle, host::FieldRange{0, 90});
    v("checkGroundAheadLength", checkGroundAheadLength, host::FieldRange{0, 1000});
    v("HandlePhysic", HandlePhysic);
  }
  static void operations(host::OpTable<Controller2D>& t) {
    t("ResetFallingThroughPlatform", &Controller2D::ResetFallingThroughPlatform);
  }

  void Start() override;

  // `velocity` is this frame's displacement, not a speed. `input.y` == -1 asks to drop through a
  // one-way platform. A moving platform that carries the owner passes `standingOnPlatform`.
  void Move(host::Vec3 velocity, bool standingOnPlatform = false);
  void Move(host::Vec3 velocity, host::Vec2 input, bool standingOnPlatform);
  // Ground within checkGroundAheadLength below the front bottom corner (one-way platforms count).
  bool isGrounedAhead(bool isFacingRight);
  void ResetFallingThroughPlatform();

  // The unsigned angle between a surface normal and straight up, in degrees.
  static float slopeAngleOf(host::Vec2 normal);

 private:
  void HorizontalCollisions(host::Vec3& velocity);
  void VerticalCollisions(host::Vec3& velocity);
  void ClimbSlope(host::Vec3& velocity, float slopeAngle);
  void DescendSlope(host::Vec3& velocity);
  void StickToGround(host::Vec3& velocity);
  // The rays see the collision layers and never the mover itself.
  host::QueryFilter2D rayFilter() const;

  // The tilt (degrees) of the surface under the box at the end of this move and of the last one;
  // 0 when not on the ground. Ground snapping bends only where one of them is a slope.
  float groundAngle_ = 0;
  float groundAngleOld_ = 0;
};
