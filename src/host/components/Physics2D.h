#pragma once
// Colliders, simulated bodies and the physics queries as game code uses them. The physics
// service (PhysicsWorld) lives in PhysicsModule; a collider exists in the world while its
// component is enabled on an active object. Objects without a Rigidbody2D get a static body that
// follows their transform, synced before every query and step.
#include <optional>
#include <span>
#include <unordered_map>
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

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;
  float friction = 0.4f;
  float bounciness = 0;
  template <class V>
  void fields(V& v) {
    v("isTrigger", isTrigger);
    v("offset", offset);
    v("friction", friction);
    v("bounciness", bounciness);
  }

  // World-space bounding box (after the latest sync).
  Rect bounds() const;
  Rigidbody2D* attachedRigidbody() const;
  ColliderId id() const { return id_; }
  // Re-sends the shape after a change of size, points or offset made in code.
  void refresh();
  void setTrigger(bool trigger);

  void OnEnable() override;
  void OnDisable() override;

  virtual ColliderShape shape() const = 0;

 private:
  friend class PhysicsModule;
  ColliderId id_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("size", size);
  }
  ColliderShape shape() const override { return BoxShape{size, offset, 0}; }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("radius", radius);
  }
  ColliderShape shape() const override { return CircleShape{radius, offset}; }
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("points", points);
  }
  ColliderShape shape() const override { return PolygonShape{points, offset}; }
};

class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool loop = false;
  template <class V>
  void fields(V& v) {
    Collider2D::fields(v);
    v("points", points);
    v("loop", loop);
  }
  ColliderShape shape() const override { return ChainShape{points, offset, loop}; }
};

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType bodyType = RigidbodyType::Dynamic;
  float gravityScale = 1;
  float mass = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  template <class V>
  void fields(V& v) {
    v("bodyType", bodyType);
    v("gravityScale", gravityScale);
    v("mass", mass);
    v("linearDrag", linearDrag);
    v("angularDrag", angularDrag);
    v("freezeRotation", freezeRotation);
  }

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  bool isKinematic() const { return bodyType == RigidbodyType::Kinematic; }
  void setKinematic(bool kinematic);
  void setBodyType(RigidbodyType type);
  void setGravityScale(float scale);
  void setMass(float kilograms);
  void setFreezeRotation(bool freeze);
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

 private:
  friend class PhysicsModule;
  BodyId id_;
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
    v("distance", distance);
    v("frequency", frequency);
    v("dampingRatio", dampingRatio);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  JointId id_;
};

// The queries, with 32-bit layer masks. All-hit results point into a buffer reused by the next
// query of the same kind: copy what must be kept.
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
  struct StaticBody {
    Ref<GameObject> owner;
    BodyId body;
    int colliders = 0;
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
  };
  BodyId bodyFor(Collider2D* c, bool& isStatic);
  // Removes the object's colliders from the world and returns them, to be added again on another body.
  std::vector<Collider2D*> takeOutColliders(GameObject* o);
  void pushObjectPose(GameObject* o, BodyId body, Vec2& lastPos, float& lastAngle, Vec2& lastScale, bool force);

  PhysicsWorld world_;
  struct SimBody {
    Ref<Rigidbody2D> rb;
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
  };
  std::vector<StaticBody> statics_;
  std::vector<SimBody> bodies_;
  std::unordered_map<const GameObject*, size_t> staticIndex_;  // into statics_
  std::unordered_map<const GameObject*, size_t> bodyIndex_;    // into bodies_
  std::vector<TriggerEvent> triggerCopy_;
  std::vector<CollisionEvent> collisionCopy_;
  bool syncing_ = false;
};

}  // namespace host
