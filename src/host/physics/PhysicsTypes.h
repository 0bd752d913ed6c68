#pragma once
// Plain values of the physics service: ids, definitions, query hits and step events. Game code
// and the component glue see only these and PhysicsWorld, never the simulation library.
#include <compare>
#include <cstdint>
#include <variant>
#include <vector>

#include "host/core/Math.h"

namespace host {

// A small checked handle: slot index plus the generation of the object living in that slot.
// Generation 0 never names an object, so a default id is "none"; an id whose object was destroyed
// keeps a stale generation and every world call answers "none" (or does nothing) for it.
template <class Tag>
struct PhysicsId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool isNone() const { return generation == 0; }
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const PhysicsId&) const = default;
  constexpr auto operator<=>(const PhysicsId&) const = default;
};
using BodyId = PhysicsId<struct BodyIdTag>;
using ColliderId = PhysicsId<struct ColliderIdTag>;
using JointId = PhysicsId<struct JointIdTag>;

constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class BodyType : uint8_t {
  Static,     // not simulated; the caller places it with setBodyTransform
  Kinematic,  // moved by its velocity, pushes dynamic bodies, never pushed itself
  Dynamic,    // fully simulated
};

enum class ForceMode : uint8_t {
  Force,    // newtons, applied over the next step
  Impulse,  // newton-seconds, changes the velocity at once
};

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;
  float angleDegrees = 0;
  Vec2 scale{1, 1};  // scales (and, when negative, mirrors) the geometry of every collider
  Vec2 linearVelocity;
  float angularVelocityDegrees = 0;  // degrees per second, counter-clockwise positive
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool fixedRotation = false;
  bool allowSleep = true;
  bool awake = true;
  bool bullet = false;  // continuous collision against other moving bodies too
  bool enabled = true;
  uint64_t userData = 0;
};

// Collider geometry, in the body's local space before the body's scale.
struct BoxShape {
  Vec2 size{1, 1};
  Vec2 offset;
  float angleDegrees = 0;
};
struct CircleShape {
  float radius = 0.5f;
  Vec2 offset;
};
// Any simple outline, either winding. Convex outlines of up to 8 points become one piece; larger
// or concave ones are split into convex pieces that still act as one collider.
struct PolygonShape {
  std::vector<Vec2> points;
  Vec2 offset;
};
// A line strip, open or closed. Its segments collide from both sides and enclose nothing.
struct ChainShape {
  std::vector<Vec2> points;
  Vec2 offset;
  bool loop = false;
};
using ColliderShape = std::variant<BoxShape, CircleShape, PolygonShape, ChainShape>;

struct ColliderDef {
  ColliderShape shape = BoxShape{};
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;       // 0..31
  uint32_t tag = 0;    // the caller's tag id (e.g. the one-way "Through" tag)
  uint32_t flags = 0;  // free bits for the caller
  uint64_t userData = 0;
  float density = 1;  // kg per square unit, for dynamic bodies
  float friction = 0.4f;
  float restitution = 0;
};

// A spring between two anchors. Without bodyB the spring hangs from the world point anchorB.
struct SpringJointDef {
  BodyId bodyA;
  BodyId bodyB;
  Vec2 anchorA;           // local to bodyA
  Vec2 anchorB;           // local to bodyB, or a world point when bodyB is none
  float distance = -1;    // rest length; negative: the anchors' distance when the joint is made
  float frequencyHz = 1;  // 0 makes a rigid rod
  float dampingRatio = 0;
  bool collideConnected = false;
  bool enabled = true;
};

// One hit of a ray, line or shape cast. A cast that starts inside (or touching) a collider reports
// it at distance 0 with the point at the cast's origin and the normal against the cast direction.
struct RaycastHit {
  Vec2 point;
  Vec2 normal;         // unit surface normal, facing the caster
  float distance = 0;  // along the cast direction
  float fraction = 0;  // distance / cast length (0 for an overlap test)
  ColliderId collider;
  uint64_t userData = 0;
  uint32_t tag = 0;
  uint32_t flags = 0;
};

struct OverlapHit {
  ColliderId collider;
  uint64_t userData = 0;
  uint32_t tag = 0;
  uint32_t flags = 0;
};

enum class TriggerEventKind : uint8_t { Enter, Stay, Exit };

// Delivered to both sides of a trigger contact: once with the trigger as self, once with the other
// collider as self (two triggers touching each other get the same pair of events).
struct TriggerEvent {
  TriggerEventKind kind = TriggerEventKind::Enter;
  ColliderId self;
  ColliderId other;
  uint64_t selfUserData = 0;
  uint64_t otherUserData = 0;
};

// First touch of two solid colliders, at least one of them on a dynamic body. Delivered to both.
struct CollisionEvent {
  ColliderId self;
  ColliderId other;
  uint64_t selfUserData = 0;
  uint64_t otherUserData = 0;
  Vec2 point;             // contact point in world space
  Vec2 normal;            // unit, pointing from other toward self (the way self is pushed out)
  Vec2 relativeVelocity;  // self's velocity minus other's at the contact point, at impact
};

}  // namespace host
