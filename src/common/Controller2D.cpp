#include "common/Controller2D.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"

using namespace host;

// Rules of the passes below that are this game's own choice:
// - Each ray counts only its nearest blocking surface. The all-hits casts return every surface
//   along the ray, nearest first; letting a farther one overwrite the nearer (as a plain walk over
//   all hits would) would stop the box at the farther surface, i.e. inside the nearer one. Hits
//   that do not block (the owner itself, a one-way platform the pass ignores, a ray that starts
//   inside a collider where the pass ignores that) are passed over to reach the next surface.
// - The downhill probe likewise bends the move once, for the surface right below the rear
//   corner; two colliders meeting under that corner must not bend it twice.

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float skin = RaycastController::skinWidth;
// A surface tilted less than this is flat ground (polygon normals carry rounding error).
constexpr float kFlatDegrees = 0.5f;
}  // namespace

float Controller2D::slopeAngleOf(Vec2 normal) {
  const float lengths = normal.length();  // times |up|, which is 1
  if (lengths < 1e-15f) return 0;
  return std::acos(std::clamp(normal.y / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

void Controller2D::Start() {
  RaycastController::Start();
  collisions.faceDir = 1;
}

QueryFilter2D Controller2D::rayFilter() const { return QueryFilter2D(collisionMask).excluding(gameObject()); }

void Controller2D::Move(Vec3 velocity, bool standingOnPlatform) { Move(velocity, Vec2{}, standingOnPlatform); }

void Controller2D::Move(Vec3 velocity, Vec2 input, bool standingOnPlatform) {
  if (!boxcollider) return;  // reported when the object was created
  if (!spacingReady_) CalculateRaySpacing();  // moved (by a platform) before its first frame
  UpdateRaycastOrigins();
  const bool wasGrounded = collisions.below;
  groundAngleOld_ = wasGrounded ? groundAngle_ : 0;
  groundAngle_ = 0;
  collisions.Reset();
  collisions.velocityOld = velocity;
  playerInput = input;

  if (velocity.x != 0) collisions.faceDir = static_cast<int>(sign(velocity.x));
  if (velocity.y < 0) DescendSlope(velocity);
  if (HandlePhysic) {
    // Runs even without horizontal motion: a short probe ahead still reports a wall being touched.
    HorizontalCollisions(velocity);
    if (velocity.y != 0) VerticalCollisions(velocity);
  }
  // Blocked sideways: stay where we are rather than creep up to the wall.
  if (collisions.left || collisions.right) velocity.x = 0;
  if (HandlePhysic && wasGrounded && !collisions.below && collisions.velocityOld.y <= 0 && !standingOnPlatform)
    StickToGround(velocity);

  // A slope climbed or descended is the ground under the box, whatever the rays below saw.
  if (collisions.below && collisions.slopeAngle != 0) groundAngle_ = collisions.slopeAngle;
  transform().translate(velocity);
  if (standingOnPlatform) collisions.below = true;
}

void Controller2D::HorizontalCollisions(Vec3& velocity) {
  if (!horizontalCollide) return;
  const float dirX = static_cast<float>(collisions.faceDir);
  float rayLength = std::fabs(velocity.x) + skin;
  if (std::fabs(velocity.x) < skin) rayLength = 5 * skin;

  // One-way platforms never block sideways; a ray starting inside a collider says nothing.
  QueryFilter2D solid = rayFilter();
  solid.skipStartingInside = true;
  solid.skipTag = "Through";
  for (int i = 0; i < horizontalRayCount; ++i) {
    const Vec2 corner = dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    const Vec2 origin = corner + Vec2{0, horizontalRaySpacing * static_cast<float>(i)};
    if (const RaycastHit2D hit = Physics2D::Raycast(origin, {dirX, 0}, rayLength, solid)) {
      const float slopeAngle = slopeAngleOf(hit.normal);
      if (i == 0 && slopeAngle <= maxClimbAngle) {
        if (collisions.descendingSlope) {
          // A valley: undo the descent computed earlier in this move and climb instead.
          collisions.descendingSlope = false;
          velocity = collisions.velocityOld;
        }
        float distanceToSlopeStart = 0;
        if (slopeAngle != collisions.slopeAngleOld) {
          // The part of the move up to the foot of a new slope is not bent.
          distanceToSlopeStart = hit.distance - skin;
          velocity.x -= distanceToSlopeStart * dirX;
        }
        ClimbSlope(velocity, slopeAngle);
        velocity.x += distanceToSlopeStart * dirX;
      }

      if (!collisions.climbingSlope || slopeAngle > maxClimbAngle) {
        velocity.x = (hit.distance - skin) * dirX;
        rayLength = hit.distance;
        // A wall met while climbing: keep the rise consistent with the shortened run.
        if (collisions.climbingSlope) velocity.y = std::tan(collisions.slopeAngle * kDegToRad) * std::fabs(velocity.x);
        collisions.right = dirX == 1;
        collisions.left = dirX == -1;
        collisions.ClosestHit = ControllerHit::from(hit);
      }
    }
  }
}

void Controller2D::ClimbSlope(Vec3& velocity, float slopeAngle) {
  const float moveDistance = std::fabs(velocity.x);
  const float climbY = std::sin(slopeAngle * kDegToRad) * moveDistance;
  // Already rising faster (a jump up the slope): leave the move alone.
  if (velocity.y > climbY) return;
  velocity.y = climbY;
  velocity.x = std::cos(slopeAngle * kDegToRad) * moveDistance * sign(velocity.x);
  collisions.below = true;
  collisions.slopeAngle = slopeAngle;
  collisions.climbingSlope = true;
}

void Controller2D::DescendSlope(Vec3& velocity) {
  const float dirX = sign(velocity.x);
  const Vec2 origin = dirX == -1 ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;  // rear corner
  // Only the surface right below counts, and it is followed only when it lies within the drop of
  // the steepest descendable slope: a ray that long sees everything an endless one would use.
  const float reach = maxDescendAngle < 90
                          ? skin + std::tan(maxDescendAngle * kDegToRad) * std::fabs(velocity.x) + 1e-4f
                          : INFINITY;
  if (const RaycastHit2D hit = Physics2D::Raycast(origin, {0, -1}, reach, rayFilter())) {
    const float slopeAngle = slopeAngleOf(hit.normal);
    const bool fallsAwayAhead = sign(hit.normal.x) == dirX;
    const bool closeEnough =
        hit.distance - skin <= std::tan(slopeAngle * kDegToRad) * std::fabs(velocity.x);
    if (slopeAngle != 0 && slopeAngle <= maxDescendAngle && fallsAwayAhead && closeEnough) {
      const float moveDistance = std::fabs(velocity.x);
      const float descendY = std::sin(slopeAngle * kDegToRad) * moveDistance;
      velocity.x = std::cos(slopeAngle * kDegToRad) * moveDistance * sign(velocity.x);
      velocity.y -= descendY;
      collisions.descendingSlope = true;
      collisions.slopeAngle = slopeAngle;
      collisions.below = true;
    }
  }
}

void Controller2D::VerticalCollisions(Vec3& velocity) {
  const float dirY = sign(velocity.y);
  float rayLength = std::fabs(velocity.y) + skin;
  const QueryFilter2D filter = rayFilter();

  for (int i = 0; i < verticalRayCount; ++i) {
    const Vec2 corner = dirY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    // The rays start where the box will be after the horizontal part of the move.
    const Vec2 origin = corner + Vec2{verticalRaySpacing * static_cast<float>(i) + velocity.x, 0};
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, {0, dirY}, rayLength, filter)) {
      if (hit.gameObject()->compareTag("Through")) {
        // One-way: passed from below, ignored from inside and while dropping through.
        if (dirY == 1 || hit.distance == 0 || collisions.fallingThroughPlatform) continue;
        if (playerInput.y == -1) {
          collisions.fallingThroughPlatform = true;
          invoke("ResetFallingThroughPlatform", 0.1f);
          continue;
        }
      }
      // A solid hit at distance 0 (the ray starts inside) pushes the box back out by a skin.
      velocity.y = (hit.distance - skin) * dirY;
      rayLength = hit.distance;
      if (collisions.climbingSlope) {
        // A ceiling met while climbing shortens the run to match.
        const float t = std::tan(collisions.slopeAngle * kDegToRad);
        if (t != 0) velocity.x = velocity.y / t * sign(velocity.x);
      }
      collisions.below = dirY == -1;
      collisions.above = dirY == 1;
      collisions.ClosestHit = ControllerHit::from(hit);
      if (dirY == -1) groundAngle_ = slopeAngleOf(hit.normal);
      break;
    }
  }

  if (collisions.climbingSlope) {
    // The slope may change within this move: measure the next one and stop at its foot.
    const float dirX = sign(velocity.x);
    const float length = std::fabs(velocity.x) + skin;
    const Vec2 corner = dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    const Vec2 origin = corner + Vec2{0, velocity.y};
    if (const RaycastHit2D hit = Physics2D::Raycast(origin, {dirX, 0}, length, filter)) {
      const float slopeAngle = slopeAngleOf(hit.normal);
      if (slopeAngle != collisions.slopeAngle) {
        velocity.x = (hit.distance - skin) * dirX;
        collisions.slopeAngle = slopeAngle;
      }
    }
  }
}

void Controller2D::StickToGround(Vec3& velocity) {
  // Walking over the top of a slope, the passes lose the ground for a frame: the rear corner is
  // still on the flat when every downward ray is already past the edge, and a climb bends the
  // whole move upward even past the crest. A character that walked (did not jump) and stood on
  // the ground last move keeps to the surface below, so it does not hop, play its landing, or
  // lose its jumps at every crest. Only where the ground bends: the surface left behind or the
  // surface found must be a slope, and the drop may be no more than the bend explains for this
  // move's run: the rise of the slope left behind (a climb carries the move up past the top)
  // plus the fall of the slope ahead. A flat ledge, however low, is fallen from.
  const float run = std::fabs(velocity.x);
  const float leftAngle = groundAngleOld_;
  if (run == 0) return;
  auto rise = [run](float degrees) { return run * std::tan(std::min(degrees, 89.0f) * kDegToRad); };
  const float reach = rise(leftAngle) + rise(maxDescendAngle) + skin;
  float nearest = INFINITY;
  float nearestAngle = 0;
  const QueryFilter2D filter = rayFilter();
  for (int i = 0; i < verticalRayCount; ++i) {
    const Vec2 origin = raycastOrigins.bottomLeft +
                        Vec2{verticalRaySpacing * static_cast<float>(i) + velocity.x, velocity.y};
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, {0, -1}, reach, filter)) {
      if (hit.distance == 0) break;  // starts inside something: not a surface to step onto
      if (hit.gameObject()->compareTag("Through") && collisions.fallingThroughPlatform) continue;
      const float foundAngle = slopeAngleOf(hit.normal);
      if (foundAngle > maxDescendAngle) break;
      // Both surfaces flat: a ledge.
      if (std::max(leftAngle, foundAngle) < kFlatDegrees) break;
      const float explained = rise(leftAngle) + rise(foundAngle) + 1e-4f;
      if (hit.distance - skin > explained) break;
      if (hit.distance < nearest) {
        nearest = hit.distance;
        nearestAngle = foundAngle;
        collisions.ClosestHit = ControllerHit::from(hit);
      }
      break;
    }
  }
  if (nearest == INFINITY) return;  // really walked off a ledge
  velocity.y -= nearest - skin;
  collisions.below = true;
  groundAngle_ = nearestAngle;
}

bool Controller2D::isGrounedAhead(bool isFacingRight) {
  const Vec2 origin = isFacingRight ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
  return bool(Physics2D::Raycast(origin, {0, -1}, checkGroundAheadLength, rayFilter()));
}

void Controller2D::ResetFallingThroughPlatform() { collisions.fallingThroughPlatform = false; }
