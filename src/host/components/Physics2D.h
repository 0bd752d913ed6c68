#pragma once
// Colliders, simulated bodies and the physics queries as game code uses them. The physics
// service (PhysicsWorld) lives in PhysicsModule; a collider exists in the world while its
// component is enabled on an active object. Objects without a Rigidbody2D get a static body that
// follows their transform, synced before every query and step.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Engine.h"
#include "host/core/Fields.h"
#include "host/core/GameObject.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

class Rigidbody2D;
class Collider2D;

// A query hit with the component it hit. Converts to false when nothing was hit.
struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  Collider2D* collider = nullptr;
  explicit operator bool() const { return collider != nullptr; }
  GameObject* gameObject() const;
  Transform* transform() const;
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Vec2 point;
  Vec2 normal;
  Vec2 relativeVelocity;
  GameObject* gameObject() const;  // the other object
};

// Shape and material settings are written through setters, which take effect at once (the very
// next query or step sees them); data files set them through fields(), after which the loader
// calls fieldsChanged().

// A component's handle in the physics world. Copying a live object copies its components; the
// copies are new colliders and bodies that join the world when they are enabled, so a copy never
// takes over (and, switched off, never removes) the original's handle.
template <class Id>
struct OwnHandle : Id {
  OwnHandle() = default;
  OwnHandle(const OwnHandle&) : Id() {}
  OwnHandle& operator=(const OwnHandle&) = delete;
  OwnHandle& operator=(Id id) {
    Id::operator=(id);
    return *this;
  }
};

class Collider2D : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("isTrigger", isTrigger_);
    v("offset", offset_);
    v("friction", friction_, FieldRange{0, 100});
    v("bounciness", bounciness_, FieldRange{0, 10});
  }

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // World-space bounding box (after the latest sync).
  Rect bounds() const;
  Rigidbody2D* attachedRigidbody() const;
  ColliderId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void fieldsChanged() override;

  virtual ColliderShape shape() const = 0;

 protected:
  // Sends the current shape to the physics world when the collider is in it.
  void shapeChanged();

 private:
  friend class PhysicsModule;
  OwnHandle<ColliderId> id_;
  bool isTrigger_ = false;
  Vec2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("size", size_);
  }
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
  }
  ColliderShape shape() const override { return BoxShape{size_, offset(), 0}; }

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("radius", radius_, FieldRange{0.001, 100000});  // units; Box2D refuses 0
  }
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
  }
  ColliderShape shape() const override { return CircleShape{radius_, offset()}; }

 private:
  float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
 public:
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("points", points_);
  }
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
  }
  ColliderShape shape() const override { return PolygonShape{points_, offset()}; }

 private:
  std::vector<Vec2> points_;
};

class EdgeCollider2D : public Collider2D {
 public:
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("points", points_);
    v("loop", loop_);
  }
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
  }
  bool loop() const { return loop_; }
  void setLoop(bool loop) {
    loop_ = loop;
    shapeChanged();
  }
  ColliderShape shape() const override { return ChainShape{points_, offset(), loop_}; }

 private:
  std::vector<Vec2> points_;
  bool loop_ = false;
};

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// Body settings are written through setters, which take effect at once.
class Rigidbody2D : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("bodyType", bodyType_, FieldRange{0, 2});
    v("gravityScale", gravityScale_, FieldRange{-100, 100});
    v("mass", mass_, FieldRange{0.0001, 1000000});  // kg; 0 is not a simulated body
    v("linearDrag", linearDrag_, FieldRange{0, 1000});
    v("angularDrag", angularDrag_, FieldRange{0, 1000});
    v("freezeRotation", freezeRotation_);
  }

  RigidbodyType bodyType() const { return bodyType_; }
  void setBodyType(RigidbodyType type);
  bool isKinematic() const { return bodyType_ == RigidbodyType::Kinematic; }
  void setKinematic(bool kinematic);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  float mass() const { return mass_; }
  void setMass(float kilograms);
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec2 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(float torque, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();
  void sleep();
  Vec2 position() const;
  BodyId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void fieldsChanged() override;

 private:
  friend class PhysicsModule;
  OwnHandle<BodyId> id_;
  RigidbodyType bodyType_ = RigidbodyType::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
};

// A spring between this object's body and another body (or a fixed world point); can be switched
// on and off.
class SpringJoint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;
  float distance = -1;
  float frequency = 1;
  float dampingRatio = 0;
  template <class V>
  void fields(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("connectedAnchor", connectedAnchor);
    v("distance", distance, FieldRange{-1, 1000000});  // -1: the distance at start
    v("frequency", frequency, FieldRange{0, 1000});  // Hz
    v("dampingRatio", dampingRatio, FieldRange{0, 100});
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  OwnHandle<JointId> id_;
};

// What a query sees beyond its layer mask, so that a caster does not sift the hits by hand: its own
// objects left out, trigger colliders seen or not, hits at distance 0 (the cast starts inside a
// collider) and objects of one tag (one-way platforms, "Through") skipped.
struct QueryFilter2D {
  static constexpr size_t kMaxExcluded = 4;

  uint32_t layerMask = kAllLayers;
  // Objects whose colliders the query skips (the caster's own); unused slots are null.
  std::array<const GameObject*, kMaxExcluded> exclude{};
  // Whether trigger colliders are hit; unset: the project's setting.
  std::optional<bool> hitTriggers;
  bool skipStartingInside = false;
  const char* skipTag = nullptr;  // objects of this tag are skipped; null: none

  QueryFilter2D() = default;
  explicit QueryFilter2D(uint32_t mask) : layerMask(mask) {}
  // Adds an object to leave out (a fifth is refused: the filter stays allocation-free).
  QueryFilter2D& excluding(const GameObject* object);
  bool passes(const RaycastHit2D& hit) const;
};

// The queries, with 32-bit layer masks. All-hit results point into a buffer reused by the next
// query of the same kind: copy what must be kept. A query given a filter answers as the same query
// with the filter's mask whose hits the filter does not pass were left out: the single-hit forms
// give the nearest hit that passes.
struct Physics2D {
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY, uint32_t layerMask = kAllLayers);
  static std::span<const RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                                  uint32_t layerMask = kAllLayers);
  static RaycastHit2D Linecast(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers);
  static std::span<const RaycastHit2D> LinecastAll(Vec2 from, Vec2 to, uint32_t layerMask = kAllLayers);
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = INFINITY,
                                 uint32_t layerMask = kAllLayers);
  static std::span<const RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                     float distance = INFINITY, uint32_t layerMask = kAllLayers);
  static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = INFINITY,
                              uint32_t layerMask = kAllLayers);
  static std::span<const RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                  float distance = INFINITY, uint32_t layerMask = kAllLayers);
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter2D& filter);
  static std::span<const RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                  const QueryFilter2D& filter);
  static std::span<const RaycastHit2D> LinecastAll(Vec2 from, Vec2 to, const QueryFilter2D& filter);
  static std::span<const RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                     const QueryFilter2D& filter);
  static std::span<const RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                  float distance, const QueryFilter2D& filter);
  static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = kAllLayers);
  static std::span<Collider2D* const> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = kAllLayers);
  static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t layerMask = kAllLayers);
  static std::span<Collider2D* const> OverlapBoxAll(Vec2 point, Vec2 size, float angle, uint32_t layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
  static std::span<Collider2D* const> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
  static Vec2 gravity();
  static void setGravity(Vec2 g);
};

// Owns the physics world for the running scenes: syncs transforms, steps the simulation in the
// fixed step, copies simulated bodies back and delivers trigger and collision callbacks.
class PhysicsModule final : public EngineModule {
 public:
  PhysicsModule();
  ~PhysicsModule() override;
  static PhysicsModule* current();
  PhysicsWorld& world() { return world_; }

  void physicsStep(float dt) override;
  void physicsReactions() override;

  // Internals used by the components.
  void addCollider(Collider2D* c);
  void removeCollider(Collider2D* c);
  void addBody(Rigidbody2D* rb);
  void removeBody(Rigidbody2D* rb);
  void sync();
  static Collider2D* colliderFromUserData(uint64_t userData);

 private:
  // An object the module mirrors has one record, in statics_ (a static body the module made to
  // follow the object) or in bodies_ (its Rigidbody2D's body), and holds the record's place as its
  // mirror slot: twice the index, plus one for bodies_. Each record keeps the pose and the layer
  // last given to the world, so a sync compares instead of searching.
  struct StaticBody {
    Ref<GameObject> owner;
    BodyId body;
    int colliders = 0;
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
    int layer = 0;
  };
  struct SimBody {
    Ref<Rigidbody2D> rb;
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
    int layer = 0;
  };
  StaticBody* staticOf(const GameObject* o);
  SimBody* simOf(const GameObject* o);
  BodyId bodyFor(Collider2D* c, bool& isStatic);
  // Removes the object's colliders from the world and returns them, to be added again on another body.
  std::vector<Collider2D*> takeOutColliders(GameObject* o);
  // Gives the object's colliders in the world the object's layer.
  void relayer(GameObject* o, int& layer);

  PhysicsWorld world_;
  std::vector<StaticBody> statics_;
  std::vector<SimBody> bodies_;
  std::vector<TriggerEvent> triggerCopy_;
  std::vector<CollisionEvent> collisionCopy_;
  bool syncing_ = false;
};

}  // namespace host
