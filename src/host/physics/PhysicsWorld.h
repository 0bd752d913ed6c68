#pragma once
// The 2D physics service: a world of bodies and colliders known by checked ids, layer-masked
// queries, a fixed step, and the trigger and collision events of that step.
//
// Ownership: the world owns everything it creates. Destroying a body destroys its colliders and
// joints. A stale id is harmless: getters answer a neutral value (none, zero, false), setters do
// nothing. Bad arguments (non-finite numbers, a layer outside 0..31, a broken outline) are logged
// as errors naming the call and ignored; they never reach the simulation library.
//
// A short query costs the same on a level of any size: the colliders of static bodies that have
// stayed where they are for half a second (a level's ground, from the start) are found through a
// grid, everything else through trees. Placing a static body takes effect for the very next query
// all the same.
//
// Spans returned by queries point into one buffer reused by every query of this world: they stay
// valid until the next query. Pass your own vector to the overloads that take one to keep results
// longer; once it has grown to the largest result it is never reallocated again.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/core/Math.h"
#include "host/physics/PhysicsTypes.h"

namespace host {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- World settings ----
  Vec2 gravity() const;           // default (0, -9.81)
  void setGravity(Vec2 gravity);  // wakes sleeping bodies so they feel the change
  // Row i is the mask of layers that layer i collides with (default: all with all). A pair
  // collides only when both rows agree; an asymmetric matrix is logged. Governs simulated contacts
  // and trigger events; queries use their own layer mask.
  void setCollisionMatrix(const std::array<uint32_t, kPhysicsLayerCount>& rows);
  const std::array<uint32_t, kPhysicsLayerCount>& collisionMatrix() const;
  bool layersCollide(int layerA, int layerB) const;
  // Whether queries (casts and overlaps) see trigger colliders. Off by default: the game casts for
  // ground, walls and targets, while triggers are pick-ups and zones that rays should pass through.
  void setQueriesHitTriggers(bool hit);
  bool queriesHitTriggers() const;
  // Called before every query and every step, so objects moved by setting their position are seen
  // at once. It must be cheap when nothing moved. Queries made from inside it do not call it again.
  void setSyncCallback(std::function<void()> callback);

  // ---- Bodies ----
  BodyId createBody(const BodyDef& def);
  void destroyBody(BodyId body);
  bool contains(BodyId body) const;
  BodyType bodyType(BodyId body) const;
  void setBodyType(BodyId body, BodyType type);  // e.g. the is-kinematic switch
  // Places a body (teleports simulated ones). A scale that differs from the current one rebuilds
  // the body's collider geometry; the same scale costs nothing extra.
  void setBodyTransform(BodyId body, Vec2 position, float angleDegrees, Vec2 scale = {1, 1});
  Vec2 bodyPosition(BodyId body) const;
  float bodyAngle(BodyId body) const;  // degrees
  Vec2 bodyScale(BodyId body) const;
  Vec2 linearVelocity(BodyId body) const;
  void setLinearVelocity(BodyId body, Vec2 velocity);
  float angularVelocity(BodyId body) const;  // degrees per second
  void setAngularVelocity(BodyId body, float degreesPerSecond);
  float gravityScale(BodyId body) const;
  void setGravityScale(BodyId body, float scale);
  float mass(BodyId body) const;  // 0 for static and kinematic bodies
  // A fixed mass in place of the one computed from collider densities; 0 goes back to computed.
  void setMass(BodyId body, float kilograms);
  void setLinearDamping(BodyId body, float damping);
  void setAngularDamping(BodyId body, float damping);
  bool fixedRotation(BodyId body) const;
  void setFixedRotation(BodyId body, bool fixed);
  bool isAwake(BodyId body) const;
  void setAwake(BodyId body, bool awake);
  // A disabled body leaves the simulation; its colliders count as disabled.
  bool bodyEnabled(BodyId body) const;
  void setBodyEnabled(BodyId body, bool enabled);
  uint64_t bodyUserData(BodyId body) const;
  void setBodyUserData(BodyId body, uint64_t userData);
  void addForce(BodyId body, Vec2 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(BodyId body, Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void addRelativeForce(BodyId body, Vec2 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId body, float torque, ForceMode mode = ForceMode::Force);

  // ---- Colliders ----
  // Answers none when the body is unknown or the geometry is unusable (both logged).
  ColliderId createCollider(BodyId body, const ColliderDef& def);
  void destroyCollider(ColliderId collider);
  bool contains(ColliderId collider) const;
  BodyId colliderBody(ColliderId collider) const;
  // Replaces the geometry; a broken one is logged and the old geometry kept.
  bool setShape(ColliderId collider, const ColliderShape& shape);
  bool isEnabled(ColliderId collider) const;
  void setEnabled(ColliderId collider, bool enabled);
  bool isTrigger(ColliderId collider) const;
  void setTrigger(ColliderId collider, bool trigger);
  int layer(ColliderId collider) const;
  void setLayer(ColliderId collider, int layer);
  uint32_t tag(ColliderId collider) const;
  void setTag(ColliderId collider, uint32_t tag);
  uint32_t flags(ColliderId collider) const;
  void setFlags(ColliderId collider, uint32_t flags);
  uint64_t userData(ColliderId collider) const;
  void setUserData(ColliderId collider, uint64_t userData);
  void setFriction(ColliderId collider, float friction);
  void setRestitution(ColliderId collider, float restitution);
  // Exact world-space bounds of the collider as placed now; none when it has no geometry
  // (disabled, on a disabled body, or scaled to nothing).
  std::optional<Rect> colliderBounds(ColliderId collider);

  // ---- Joints ----
  JointId createSpringJoint(const SpringJointDef& def);
  void destroyJoint(JointId joint);
  bool contains(JointId joint) const;
  bool jointEnabled(JointId joint) const;
  void setJointEnabled(JointId joint, bool enabled);

  // ---- Queries (direction need not be unit length; distance +infinity means unlimited) ----
  std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                         std::vector<RaycastHit>& out);
  std::optional<RaycastHit> linecast(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> linecastAll(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> linecastAll(Vec2 from, Vec2 to, uint32_t layerMask, std::vector<RaycastHit>& out);
  // Shape casts: distance 0 is an overlap test that still answers hits (at distance 0).
  std::optional<RaycastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                       uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            uint32_t layerMask, std::vector<RaycastHit>& out);
  std::optional<RaycastHit> boxCast(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                    uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> boxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                         uint32_t layerMask = kAllLayers);
  std::span<const RaycastHit> boxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                         uint32_t layerMask, std::vector<RaycastHit>& out);
  // Overlaps answer every collider touching the area, ordered by collider id.
  std::span<const OverlapHit> overlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
  std::span<const OverlapHit> overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                            uint32_t layerMask = kAllLayers);
  std::span<const OverlapHit> overlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);

  // ---- Step ----
  // Advances the simulation by dt seconds (the caller's fixed step), then computes this step's
  // trigger and collision events, readable until the next step.
  void step(float dt);
  std::span<const TriggerEvent> triggerEvents() const;
  std::span<const CollisionEvent> collisionEvents() const;
  // Dynamic and kinematic bodies whose place the last step changed (sleeping ones do not move):
  // the ones whose transform the caller copies back to its objects.
  std::span<const BodyId> movedBodies() const;

  int bodyCount() const;
  int colliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
