#pragma once
// Private to src/host/physics: the world's state, built on the simulation library. Nothing outside
// this folder includes it; the public face is PhysicsWorld.h.
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/physics/PhysicsWorld.h"
#include "host/physics/detail/StaticGrid.h"

namespace host::physics {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Far beyond any level, still precise enough in floats; larger numbers are taken as bad input.
constexpr float kMaxCoordinate = 1e6f;
constexpr float kMaxScale = 1e4f;
inline bool inWorld(Vec2 v) {
  return finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate;
}
inline bool usableScale(Vec2 v) { return finite(v) && std::fabs(v.x) <= kMaxScale && std::fabs(v.y) <= kMaxScale; }

// The exact world box of a fixture as its body sits now (our fixtures all have a single child).
inline b2AABB fixtureBox(const b2Fixture& fixture) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
  return box;
}

enum class ShapeKind : uint8_t { Polygon, Circle, Chain };

struct BodySlot {
  uint32_t generation = 0;
  bool alive = false;
  bool enabled = true;
  BodyType type = BodyType::Static;
  b2Body* body = nullptr;
  Vec2 scale{1, 1};
  float massOverride = 0;     // > 0: the caller fixed the mass
  b2Transform lastTransform;  // as of the last trigger pass, to spot bodies the step moved
  // A static body that has not been placed for a while: its colliders are queried through the
  // grids. Placing it makes it unsettled (its colliders move to the trees) until it stays put.
  bool settled = false;
  bool waitingToSettle = false;  // listed in the world's unsettled bodies
  uint32_t placedAtStep = 0;
  uint64_t userData = 0;
  std::vector<uint32_t> colliders;  // collider slot indices
};

struct ColliderSlot {
  uint32_t generation = 0;
  bool alive = false;
  uint32_t body = 0;  // body slot index
  // Geometry in body space before the body's scale. Boxes and polygons are kept as convex pieces.
  ShapeKind kind = ShapeKind::Polygon;
  std::vector<std::vector<Vec2>> pieces;
  std::vector<Vec2> chain;
  bool loop = false;
  Vec2 circleCenter;
  float radius = 0;
  std::vector<b2Fixture*> fixtures;  // empty while disabled or scaled to nothing
  bool enabled = true;
  bool trigger = false;
  int layer = 0;
  uint32_t tag = 0;
  uint32_t flags = 0;
  uint64_t userData = 0;
  float density = 1, friction = 0.4f, restitution = 0;
  // Per query: one hit per collider even when several pieces are hit.
  uint32_t queryStamp = 0;
  uint32_t hitIndex = 0;
  // Needs its trigger contacts recomputed at the next step (moved, changed, new).
  bool triggerDirty = false;
  // Its fixtures' entries in the trigger-only tree, while it is an active trigger.
  std::vector<int32> triggerProxies;
  // Its fixtures' entries for queries on `queryLayer`, while it is active: a value >= 0 is a proxy
  // of that layer's tree, a negative one v the entry -1 - v of that layer's grid.
  std::vector<int32> queryProxies;
  int queryLayer = 0;
  bool queryGrid = false;  // its body was settled when the entries were made
};

struct JointSlot {
  uint32_t generation = 0;
  bool alive = false;
  b2Joint* joint = nullptr;  // null while switched off
  SpringJointDef def;
  float restLength = 0;
};

// A trigger contact between two colliders, a.index < b.index. User data is kept so an exit can
// still name a collider that was destroyed since.
struct TriggerPair {
  ColliderId a, b;
  uint64_t userA = 0, userB = 0;
  bool sameColliders(const TriggerPair& o) const { return a == o.a && b == o.b; }
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

}  // namespace host::physics

namespace host {

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
  Impl();
  ~Impl() override;

  b2World world;
  std::vector<physics::BodySlot> bodies;
  std::vector<physics::ColliderSlot> colliders;
  std::vector<physics::JointSlot> joints;
  std::vector<uint32_t> freeBodies, freeColliders, freeJoints;
  int liveBodies = 0, liveColliders = 0;
  b2Body* worldAnchor = nullptr;  // static body at the origin for springs hung from a world point

  std::array<uint32_t, kPhysicsLayerCount> matrix;
  bool hitTriggers = false;
  std::function<void()> syncCallback;
  bool inSync = false;

  // Reused query storage: grows to the largest result, then never allocates again.
  std::vector<RaycastHit> hits;
  std::vector<OverlapHit> overlaps;
  uint32_t queryStamp = 0;
  // One tree per layer that has had colliders (user data: the fixture), so a query walks only the
  // layers its mask asks for: ground rays never look at the crowd of characters sharing the world.
  // Trees are made on first use and kept; bit i of queryTreeLayers says tree i exists.
  std::array<std::unique_ptr<b2DynamicTree>, kPhysicsLayerCount> queryTrees;
  uint32_t queryTreeLayers = 0;
  // Beside each layer's tree, a grid for the fixtures of settled static bodies, so that the cost of
  // a short query does not grow with the size of the level. Made with the tree.
  std::array<std::unique_ptr<physics::StaticGrid>, kPhysicsLayerCount> queryGrids;
  // Proxies in each layer's tree: a walk of even an empty tree costs a little, and most layers'
  // trees are empty while their colliders rest in the grid.
  std::array<int, kPhysicsLayerCount> queryTreeProxies{};
  // Steps taken, and the static bodies placed lately that may settle at a coming step.
  uint32_t stepCount = 0;
  std::vector<uint32_t> unsettled;

  // Trigger pairs of the last step and scratch for the next, both sorted.
  std::vector<physics::TriggerPair> pairs, nextPairs;
  // Active trigger fixtures only (user data: the fixture), so a moving solid collider looks for
  // triggers among a few hundred small boxes instead of the whole level.
  b2DynamicTree triggerTree;
  std::vector<uint32_t> dirtyColliders;
  std::vector<TriggerEvent> triggerEvents;
  std::vector<CollisionEvent> collisionEvents;
  std::vector<BodyId> movedBodies;

  // Lookups that answer null for a stale or foreign id.
  physics::BodySlot* body(BodyId id);
  const physics::BodySlot* body(BodyId id) const;
  physics::ColliderSlot* collider(ColliderId id);
  const physics::ColliderSlot* collider(ColliderId id) const;
  physics::JointSlot* joint(JointId id);
  ColliderId colliderId(uint32_t index) const { return {index, colliders[index].generation}; }

  bool colliderActive(const physics::ColliderSlot& c) const {
    return c.alive && c.enabled && !c.fixtures.empty() && bodies[c.body].enabled;
  }
  bool layersCollide(int a, int b) const {
    return ((matrix[static_cast<size_t>(a)] >> b) & 1u) && ((matrix[static_cast<size_t>(b)] >> a) & 1u);
  }

  void buildFixtures(uint32_t colliderIndex);
  void destroyFixtures(physics::ColliderSlot& c);
  void applyMass(physics::BodySlot& b);
  void markTriggerDirty(uint32_t colliderIndex);
  void markBodyTriggerDirty(physics::BodySlot& b);
  void destroyColliderSlot(uint32_t index);
  void destroyJointSlot(uint32_t index);
  bool createJointObject(physics::JointSlot& j);
  void retuneSprings(BodyId body);

  void runSync();
  uint32_t nextQueryStamp();
  // Brings a collider's query-tree entries in line with its fixtures, layer, place and activity.
  // Cheap when nothing changed: an unmoved entry stays inside its padded box. `moved` is how far
  // the body just went; the padding stretches that way so a steady walker is rarely re-filed.
  void syncQueryProxies(uint32_t colliderIndex, b2Vec2 moved = b2Vec2_zero);
  void syncBodyQueryProxies(physics::BodySlot& b, b2Vec2 moved = b2Vec2_zero);
  void dropQueryProxies(physics::ColliderSlot& c);
  // A static body just placed (or made static) leaves the grids until it stays put.
  void unsettle(uint32_t bodyIndex);
  // Moves the bodies that have stayed put long enough into the grids; once per step.
  void settleBodies();

  void refreshTriggerProxies(uint32_t colliderIndex);
  void dropTriggerProxies(physics::ColliderSlot& c);
  void computeTriggers();
  void findTriggerContacts(uint32_t colliderIndex);

  // b2ContactFilter: the layer matrix, with triggers kept out of the simulation entirely (their
  // contacts are computed by computeTriggers for every body type).
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener: collision enter events.
  void BeginContact(b2Contact* contact) override;
};

}  // namespace host
