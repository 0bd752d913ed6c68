#include "host/components/Physics2D.h"

#include <cmath>

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

namespace host {
namespace {
// The module made last, or null. Components reach the physics through it and check for null, so
// they also work where no module runs.
PhysicsModule* g_module = nullptr;

// Slot index in the high 32 bits, generation in the low ones: index 5, generation 2 gives
// 0x0000000500000002. The world hands the number back with hits and events, where
// colliderFromUserData splits it again.
uint64_t packRef(const Object* o) {
  return (static_cast<uint64_t>(o->slotIndex()) << 32) | o->slotGeneration();
}

// The 2D pose of an object: position, angle and signed scale that reproduce its world transform
// in the plane (a 180° turn about the vertical axis comes out as a mirrored scale).
void planarPose(const Transform& t, Vec2& position, float& angle, Vec2& scale) {
  Vec3 p = t.position();
  // Subtracting the position leaves the world images of the unit axes, so parents' rotation and
  // scale are included.
  Vec3 ex = t.transformPoint({1, 0, 0}) - p;
  Vec3 ey = t.transformPoint({0, 1, 0}) - p;
  position = {p.x, p.y};
  angle = std::atan2(ex.y, ex.x) * kRad2Deg;
  float sx = std::sqrt(ex.x * ex.x + ex.y * ex.y);
  float sy = std::sqrt(ey.x * ey.x + ey.y * ey.y);
  // The cross product of the two axes is negative when the plane is mirrored. After a half turn
  // about the vertical axis they are (-1, 0) and (0, 1), which gives an angle of 180 and a scale
  // of (1, -1).
  float handed = ex.x * ey.y - ex.y * ey.x;
  scale = {sx, handed < 0 ? -sy : sy};
}

RaycastHit2D convert(const RaycastHit& h) {
  RaycastHit2D out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  out.fraction = h.fraction;
  // Null when the component is gone, which makes the whole hit test false.
  out.collider = PhysicsModule::colliderFromUserData(h.userData);
  return out;
}

// All casts share one buffer and all overlap queries the other: a BoxCastAll overwrites the result
// of an earlier RaycastAll, and even OverlapPoint, which returns a single collider, refills the
// overlap buffer. The reserved room spares small queries an allocation.
struct QueryBuffers {
  std::vector<RaycastHit2D> hits;
  std::vector<Collider2D*> overlaps;
  QueryBuffers() {
    hits.reserve(128);
    overlaps.reserve(128);
  }
};
QueryBuffers& buffers() {
  static QueryBuffers b;
  return b;
}

std::span<const RaycastHit2D> convertAll(std::span<const RaycastHit> in, const QueryFilter2D* filter = nullptr) {
  auto& out = buffers().hits;
  out.clear();
  for (const auto& h : in) {
    RaycastHit2D c = convert(h);
    if (c.collider && (!filter || filter->passes(c))) out.push_back(c);
  }
  return out;
}

// Runs one query of the world with the filter's trigger setting, the project's restored after.
template <class Query>
auto withTriggers(PhysicsWorld& w, const QueryFilter2D& filter, Query query) {
  const bool projectSetting = w.queriesHitTriggers();
  if (filter.hitTriggers) w.setQueriesHitTriggers(*filter.hitTriggers);
  auto result = query();
  w.setQueriesHitTriggers(projectSetting);
  return result;
}

std::span<Collider2D* const> convertOverlaps(std::span<const OverlapHit> in) {
  auto& out = buffers().overlaps;
  out.clear();
  for (const auto& h : in)
    if (Collider2D* c = PhysicsModule::colliderFromUserData(h.userData)) out.push_back(c);
  return out;
}

// The way in for the queries: syncing here lets a query see objects that were moved earlier in the
// same frame.
PhysicsWorld* worldOrNull() {
  PhysicsModule* m = PhysicsModule::current();
  if (!m) return nullptr;
  m->sync();
  return &m->world();
}
}  // namespace

// ---------------------------------------------------------------- hits

GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->gameObject()->transform() : nullptr; }
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// ---------------------------------------------------------------- colliders

void Collider2D::OnEnable() {
  if (auto* m = PhysicsModule::current()) m->addCollider(this);
}
void Collider2D::OnDisable() {
  if (auto* m = PhysicsModule::current()) m->removeCollider(this);
}

Rect Collider2D::bounds() const {
  PhysicsModule* m = PhysicsModule::current();
  // A collider outside the world has no box and gives a default Rect.
  if (!m || !id_) return {};
  m->sync();
  return m->world().colliderBounds(id_).value_or(Rect{});
}

// Looks on the collider's own object only; a Rigidbody2D on a parent is not found, just as bodyFor
// does not attach to one.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->getComponent<Rigidbody2D>() : nullptr;
}

// For a collider in the world the shape is replaced in place, so its id, its body and the record's
// collider count stay as they are.
void Collider2D::shapeChanged() {
  PhysicsModule* m = PhysicsModule::current();
  if (!m) return;
  if (id_)
    m->world().setShape(id_, shape());
  else if (isActiveAndEnabled() && gameObject()->scene() != &Engine::instance().templates())
    m->addCollider(this);  // it was refused before (say, a polygon without points yet); templates never join
}

// Like the setters below, stores the value first: a collider outside the world keeps it until
// addCollider reads it.
void Collider2D::setTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (auto* m = PhysicsModule::current(); m && id_) m->world().setTrigger(id_, trigger);
}
void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  shapeChanged();
}
void Collider2D::setFriction(float friction) {
  friction_ = friction;
  if (auto* m = PhysicsModule::current(); m && id_) m->world().setFriction(id_, friction);
}
void Collider2D::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (auto* m = PhysicsModule::current(); m && id_) m->world().setRestitution(id_, bounciness);
}
void Collider2D::fieldsChanged() {
  PhysicsModule* m = PhysicsModule::current();
  // Without an id there is nothing to update one by one. If shapeChanged lets the collider join,
  // addCollider reads all the fields anyway.
  if (!m || !id_) return shapeChanged();
  m->world().setShape(id_, shape());
  m->world().setTrigger(id_, isTrigger_);
  m->world().setFriction(id_, friction_);
  m->world().setRestitution(id_, bounciness_);
}

// ---------------------------------------------------------------- bodies

namespace {
BodyType toBodyType(RigidbodyType t) {
  switch (t) {
    case RigidbodyType::Dynamic: return BodyType::Dynamic;
    case RigidbodyType::Kinematic: return BodyType::Kinematic;
    case RigidbodyType::Static: return BodyType::Static;
  }
  // Reached only by a value outside the enum, such as a number cast to it.
  return BodyType::Dynamic;
}
// Null unless there is a module and the body is in its world. The Rigidbody2D methods below go
// through this, so on a disabled body forces are dropped and settings only stored. It does not
// sync.
PhysicsWorld* bodyWorld(const BodyId& id) {
  PhysicsModule* m = PhysicsModule::current();
  return m && id ? &m->world() : nullptr;
}
}  // namespace

void Rigidbody2D::OnEnable() {
  if (auto* m = PhysicsModule::current()) m->addBody(this);
}
void Rigidbody2D::OnDisable() {
  if (auto* m = PhysicsModule::current()) m->removeBody(this);
}
// Velocity lives in the world, not in the component: a body outside it reads as zero, and a
// velocity set before the body is enabled is lost.
Vec2 Rigidbody2D::velocity() const {
  auto* w = bodyWorld(id_);
  return w ? w->linearVelocity(id_) : Vec2{};
}
void Rigidbody2D::setVelocity(Vec2 v) {
  if (auto* w = bodyWorld(id_)) w->setLinearVelocity(id_, v);
}
float Rigidbody2D::angularVelocity() const {
  auto* w = bodyWorld(id_);
  return w ? w->angularVelocity(id_) : 0;
}
void Rigidbody2D::setAngularVelocity(float d) {
  if (auto* w = bodyWorld(id_)) w->setAngularVelocity(id_, d);
}
// Passing false gives a Dynamic body whatever the type was before, Static included.
void Rigidbody2D::setKinematic(bool kinematic) { setBodyType(kinematic ? RigidbodyType::Kinematic : RigidbodyType::Dynamic); }
void Rigidbody2D::setBodyType(RigidbodyType type) {
  bodyType_ = type;
  if (auto* w = bodyWorld(id_)) w->setBodyType(id_, toBodyType(type));
}
void Rigidbody2D::setGravityScale(float s) {
  gravityScale_ = s;
  if (auto* w = bodyWorld(id_)) w->setGravityScale(id_, s);
}
void Rigidbody2D::setMass(float kg) {
  mass_ = kg;
  if (auto* w = bodyWorld(id_)) w->setMass(id_, kg);
}
void Rigidbody2D::setFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (auto* w = bodyWorld(id_)) w->setFixedRotation(id_, f);
}
void Rigidbody2D::setLinearDrag(float drag) {
  linearDrag_ = drag;
  if (auto* w = bodyWorld(id_)) w->setLinearDamping(id_, drag);
}
void Rigidbody2D::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (auto* w = bodyWorld(id_)) w->setAngularDamping(id_, drag);
}
void Rigidbody2D::fieldsChanged() {
  PhysicsWorld* w = bodyWorld(id_);
  if (!w) return;
  // The type goes first, so that the mass below is given to a body that already has its new type.
  w->setBodyType(id_, toBodyType(bodyType_));
  w->setGravityScale(id_, gravityScale_);
  if (bodyType_ == RigidbodyType::Dynamic) w->setMass(id_, mass_);
  w->setLinearDamping(id_, linearDrag_);
  w->setAngularDamping(id_, angularDrag_);
  w->setFixedRotation(id_, freezeRotation_);
}
void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
  if (auto* w = bodyWorld(id_)) w->addForce(id_, f, mode);
}
void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode mode) {
  if (auto* w = bodyWorld(id_)) w->addForceAtPosition(id_, f, p, mode);
}
void Rigidbody2D::addRelativeForce(Vec2 f, ForceMode mode) {
  if (auto* w = bodyWorld(id_)) w->addRelativeForce(id_, f, mode);
}
void Rigidbody2D::addTorque(float t, ForceMode mode) {
  if (auto* w = bodyWorld(id_)) w->addTorque(id_, t, mode);
}
bool Rigidbody2D::isSleeping() const {
  auto* w = bodyWorld(id_);
  return w ? !w->isAwake(id_) : false;
}
void Rigidbody2D::wakeUp() {
  if (auto* w = bodyWorld(id_)) w->setAwake(id_, true);
}
void Rigidbody2D::sleep() {
  if (auto* w = bodyWorld(id_)) w->setAwake(id_, false);
}
// Reads the body without a sync, so a transform moved by code since the last sync does not show
// here yet. Outside the world the transform answers.
Vec2 Rigidbody2D::position() const {
  auto* w = bodyWorld(id_);
  return w ? w->bodyPosition(id_) : Vec2{transform().position()};
}

void SpringJoint2D::OnEnable() {
  PhysicsModule* m = PhysicsModule::current();
  auto* rb = getComponent<Rigidbody2D>();
  if (!m || !rb || !rb->id()) {
    Log::warning("SpringJoint2D on '" + gameObject()->path() + "' needs a Rigidbody2D");
    return;
  }
  SpringJointDef def;
  def.bodyA = rb->id();
  def.anchorA = anchor;
  if (Rigidbody2D* other = connectedBody.get(); other && other->id()) def.bodyB = other->id();
  def.anchorB = connectedAnchor;
  def.distance = distance;
  def.frequencyHz = frequency;
  def.dampingRatio = dampingRatio;
  id_ = m->world().createSpringJoint(def);
}
void SpringJoint2D::OnDisable() {
  if (PhysicsModule* m = PhysicsModule::current(); m && id_) m->world().destroyJoint(id_);
  id_ = JointId{};
}

// ---------------------------------------------------------------- queries

RaycastHit2D Physics2D::Raycast(Vec2 o, Vec2 d, float dist, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  auto hit = w->raycast(o, d, dist, mask);
  return hit ? convert(*hit) : RaycastHit2D{};
}
std::span<const RaycastHit2D> Physics2D::RaycastAll(Vec2 o, Vec2 d, float dist, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(w->raycastAll(o, d, dist, mask));
}
RaycastHit2D Physics2D::Linecast(Vec2 a, Vec2 b, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  auto hit = w->linecast(a, b, mask);
  return hit ? convert(*hit) : RaycastHit2D{};
}
std::span<const RaycastHit2D> Physics2D::LinecastAll(Vec2 a, Vec2 b, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(w->linecastAll(a, b, mask));
}
RaycastHit2D Physics2D::CircleCast(Vec2 o, float r, Vec2 d, float dist, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  auto hit = w->circleCast(o, r, d, dist, mask);
  return hit ? convert(*hit) : RaycastHit2D{};
}
std::span<const RaycastHit2D> Physics2D::CircleCastAll(Vec2 o, float r, Vec2 d, float dist, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(w->circleCastAll(o, r, d, dist, mask));
}
RaycastHit2D Physics2D::BoxCast(Vec2 o, Vec2 size, float angle, Vec2 d, float dist, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  auto hit = w->boxCast(o, size, angle, d, dist, mask);
  return hit ? convert(*hit) : RaycastHit2D{};
}
std::span<const RaycastHit2D> Physics2D::BoxCastAll(Vec2 o, Vec2 size, float angle, Vec2 d, float dist,
                                                    uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(w->boxCastAll(o, size, angle, d, dist, mask));
}
QueryFilter2D& QueryFilter2D::excluding(const GameObject* object) {
  for (const GameObject*& slot : exclude)
    if (!slot || slot == object) {
      slot = object;
      return *this;
    }
  Log::error("QueryFilter2D: no room to leave out a fifth object");
  return *this;
}

bool QueryFilter2D::passes(const RaycastHit2D& hit) const {
  const GameObject* o = hit.gameObject();
  if (!o) return false;
  for (const GameObject* excluded : exclude)
    if (excluded == o) return false;
  if (skipStartingInside && hit.distance == 0) return false;
  if (skipTag && o->compareTag(skipTag)) return false;
  return true;
}

RaycastHit2D Physics2D::Raycast(Vec2 o, Vec2 d, float dist, const QueryFilter2D& filter) {
  // The nearest that passes; the all-hit buffer stays as it was (a caller may be walking it).
  auto* w = worldOrNull();
  if (!w) return {};
  for (const RaycastHit& h : withTriggers(*w, filter, [&] { return w->raycastAll(o, d, dist, filter.layerMask); }))
    if (RaycastHit2D c = convert(h); c.collider && filter.passes(c)) return c;
  return {};
}
std::span<const RaycastHit2D> Physics2D::RaycastAll(Vec2 o, Vec2 d, float dist, const QueryFilter2D& filter) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(withTriggers(*w, filter, [&] { return w->raycastAll(o, d, dist, filter.layerMask); }), &filter);
}
std::span<const RaycastHit2D> Physics2D::LinecastAll(Vec2 a, Vec2 b, const QueryFilter2D& filter) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(withTriggers(*w, filter, [&] { return w->linecastAll(a, b, filter.layerMask); }), &filter);
}
std::span<const RaycastHit2D> Physics2D::CircleCastAll(Vec2 o, float r, Vec2 d, float dist,
                                                       const QueryFilter2D& filter) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(withTriggers(*w, filter, [&] { return w->circleCastAll(o, r, d, dist, filter.layerMask); }),
                    &filter);
}
std::span<const RaycastHit2D> Physics2D::BoxCastAll(Vec2 o, Vec2 size, float angle, Vec2 d, float dist,
                                                    const QueryFilter2D& filter) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertAll(
      withTriggers(*w, filter, [&] { return w->boxCastAll(o, size, angle, d, dist, filter.layerMask); }), &filter);
}

Collider2D* Physics2D::OverlapCircle(Vec2 p, float r, uint32_t mask) {
  auto all = OverlapCircleAll(p, r, mask);
  return all.empty() ? nullptr : all[0];
}
std::span<Collider2D* const> Physics2D::OverlapCircleAll(Vec2 p, float r, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertOverlaps(w->overlapCircleAll(p, r, mask));
}
Collider2D* Physics2D::OverlapBox(Vec2 p, Vec2 size, float angle, uint32_t mask) {
  auto all = OverlapBoxAll(p, size, angle, mask);
  return all.empty() ? nullptr : all[0];
}
std::span<Collider2D* const> Physics2D::OverlapBoxAll(Vec2 p, Vec2 size, float angle, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertOverlaps(w->overlapBoxAll(p, size, angle, mask));
}
Collider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t mask) {
  auto all = OverlapPointAll(p, mask);
  return all.empty() ? nullptr : all[0];
}
std::span<Collider2D* const> Physics2D::OverlapPointAll(Vec2 p, uint32_t mask) {
  auto* w = worldOrNull();
  if (!w) return {};
  return convertOverlaps(w->overlapPointAll(p, mask));
}
Vec2 Physics2D::gravity() {
  PhysicsModule* m = PhysicsModule::current();
  return m ? m->world().gravity() : Vec2{0, -9.81f};
}
void Physics2D::setGravity(Vec2 g) {
  if (PhysicsModule* m = PhysicsModule::current()) m->world().setGravity(g);
}

// ---------------------------------------------------------------- the module

PhysicsModule::PhysicsModule() {
  g_module = this;
  // The project's settings are copied into the world once, at construction.
  world_.setCollisionMatrix(Project::get().collisionMatrix());
  world_.setQueriesHitTriggers(Project::get().queriesHitTriggers());
  statics_.reserve(256);
  bodies_.reserve(128);
  triggerCopy_.reserve(256);
  collisionCopy_.reserve(64);
  Engine::instance().addModule(this);
}

// Objects can outlive the module, so their mirror slots are reset; otherwise they would point into
// vectors that are gone.
PhysicsModule::~PhysicsModule() {
  for (StaticBody& s : statics_)
    if (GameObject* o = s.owner.get()) o->setMirrorSlot(-1);
  for (SimBody& b : bodies_)
    if (Rigidbody2D* rb = b.rb.get()) rb->gameObject()->setMirrorSlot(-1);
  // The engine may already have shut down, hence the lookup that can give null.
  if (Engine* e = Engine::ifRunning()) e->removeModule(this);
  // A newer module may have taken over the pointer, which must then stay.
  if (g_module == this) g_module = nullptr;
}

PhysicsModule* PhysicsModule::current() { return g_module; }

// The cast is unchecked, so pass only the user data of colliders. That of bodies packs a
// Rigidbody2D.
Collider2D* PhysicsModule::colliderFromUserData(uint64_t userData) {
  Object* o = Object::lookup(static_cast<uint32_t>(userData >> 32), static_cast<uint32_t>(userData & 0xffffffffu));
  return static_cast<Collider2D*>(o);
}

namespace {
// The lowest bit tells the two lists apart and the rest is the index: index 3 is slot 6 in
// statics_ and slot 7 in bodies_, and both shift back to 3. A slot of -1 means no record.
constexpr int staticSlot(size_t i) { return static_cast<int>(2 * i); }
constexpr int simSlot(size_t i) { return static_cast<int>(2 * i + 1); }
}  // namespace

// The owner check keeps a slot left by another module (or none) from naming someone else's record.
PhysicsModule::StaticBody* PhysicsModule::staticOf(const GameObject* o) {
  const int slot = o->mirrorSlot();
  if (slot < 0 || (slot & 1) != 0) return nullptr;
  const auto i = static_cast<size_t>(slot >> 1);
  return i < statics_.size() && statics_[i].owner.get() == o ? &statics_[i] : nullptr;
}

PhysicsModule::SimBody* PhysicsModule::simOf(const GameObject* o) {
  const int slot = o->mirrorSlot();
  // Odd slots belong to bodies_; an even one is a static record and is left to staticOf.
  if (slot < 0 || (slot & 1) != 1) return nullptr;
  const auto i = static_cast<size_t>(slot >> 1);
  if (i >= bodies_.size()) return nullptr;
  const Rigidbody2D* rb = bodies_[i].rb.get();
  return rb && rb->gameObject() == o ? &bodies_[i] : nullptr;
}

// Picks the body a collider attaches to: the simulated one if the object's Rigidbody2D is in the
// world, else one static body shared by the object's colliders. A second box on the same object
// gets the same static body and raises the count to 2.
BodyId PhysicsModule::bodyFor(Collider2D* c, bool& isStatic) {
  GameObject* o = c->gameObject();
  // A Rigidbody2D that is disabled has no id, so its object falls through to the static body.
  if (auto* rb = o->getComponent<Rigidbody2D>(); rb && rb->id_) {
    isStatic = false;
    return rb->id_;
  }
  isStatic = true;
  if (StaticBody* s = staticOf(o)) {
    ++s->colliders;
    return s->body;
  }
  StaticBody s;
  s.owner = o;
  s.layer = o->layer();
  // The record keeps the very pose the body is created with, so the next sync finds no difference
  // unless the object has moved.
  planarPose(o->transform(), s.position, s.angle, s.scale);
  BodyDef def;
  def.type = BodyType::Static;
  def.position = s.position;
  def.angleDegrees = s.angle;
  def.scale = s.scale;
  s.body = world_.createBody(def);
  s.colliders = 1;
  // Before the push, the size is the index the new record will get.
  o->setMirrorSlot(staticSlot(statics_.size()));
  statics_.push_back(s);
  return s.body;
}

void PhysicsModule::addCollider(Collider2D* c) {
  // Makes a repeated call harmless, as enabling, shape changes and body switches can each ask for
  // the same collider.
  if (c->id_) return;
  bool isStatic = true;
  BodyId body = bodyFor(c, isStatic);
  ColliderDef def;
  def.shape = c->shape();
  def.isTrigger = c->isTrigger_;
  def.layer = c->gameObject()->layer();
  def.userData = packRef(c);
  def.friction = c->friction_;
  def.restitution = c->bounciness_;
  c->id_ = world_.createCollider(body, def);
  // The id stays empty after a refusal, which is what lets shapeChanged try again with a new
  // shape.
  if (!c->id_) {
    Log::error("collider " + c->type().name + " on '" + c->gameObject()->path() + "' has a shape the physics refused");
    return;
  }
}

void PhysicsModule::removeCollider(Collider2D* c) {
  if (!c->id_) return;
  BodyId body = world_.colliderBody(c->id_);
  world_.destroyCollider(c->id_);
  c->id_ = ColliderId{};
  GameObject* o = c->gameObject();
  StaticBody* s = staticOf(o);
  if (!s || s->body != body) return;
  if (--s->colliders > 0) return;
  world_.destroyBody(body);
  const size_t i = static_cast<size_t>(o->mirrorSlot() >> 1);
  o->setMirrorSlot(-1);
  if (i + 1 != statics_.size()) {
    statics_[i] = statics_.back();
    if (GameObject* moved = statics_[i].owner.get()) moved->setMirrorSlot(staticSlot(i));
  }
  statics_.pop_back();
}

// Only colliders in the world are taken and returned, so the caller adds back no others. When the
// count of a static body falls to zero, removeCollider drops the body and its record too.
std::vector<Collider2D*> PhysicsModule::takeOutColliders(GameObject* o) {
  std::vector<Collider2D*> out;
  for (const auto& comp : o->components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->id_) {
      removeCollider(c);
      out.push_back(c);
    }
  return out;
}

void PhysicsModule::addBody(Rigidbody2D* rb) {
  if (rb->id_) return;
  GameObject* o = rb->gameObject();
  // Colliders already in the world on a static body move over to the simulated one.
  std::vector<Collider2D*> moved = takeOutColliders(o);
  SimBody sb;
  sb.rb = rb;
  sb.layer = o->layer();
  planarPose(o->transform(), sb.position, sb.angle, sb.scale);
  BodyDef def;
  def.type = toBodyType(rb->bodyType_);
  def.position = sb.position;
  def.angleDegrees = sb.angle;
  def.scale = sb.scale;
  def.gravityScale = rb->gravityScale_;
  def.linearDamping = rb->linearDrag_;
  def.angularDamping = rb->angularDrag_;
  def.fixedRotation = rb->freezeRotation_;
  def.userData = packRef(rb);
  // The id must be set before the colliders return, as bodyFor chooses the simulated body by it.
  rb->id_ = world_.createBody(def);
  o->setMirrorSlot(simSlot(bodies_.size()));
  bodies_.push_back(sb);
  for (Collider2D* c : moved) addCollider(c);
  // Mass comes last, once the shapes are attached, because Box2D can recompute a body's mass when
  // a shape is added.
  if (rb->bodyType_ == RigidbodyType::Dynamic && rb->mass_ > 0) world_.setMass(rb->id_, rb->mass_);
}

void PhysicsModule::removeBody(Rigidbody2D* rb) {
  if (!rb->id_) return;
  GameObject* o = rb->gameObject();
  // The colliders go back to a static body that follows the object.
  std::vector<Collider2D*> moved = takeOutColliders(o);
  world_.destroyBody(rb->id_);
  rb->id_ = BodyId{};
  if (simOf(o)) {
    const size_t i = static_cast<size_t>(o->mirrorSlot() >> 1);
    o->setMirrorSlot(-1);
    if (i + 1 != bodies_.size()) {
      bodies_[i] = bodies_.back();
      if (Rigidbody2D* other = bodies_[i].rb.get()) other->gameObject()->setMirrorSlot(simSlot(i));
    }
    bodies_.pop_back();
  }
  if (o->activeInHierarchy())
    for (Collider2D* c : moved)
      if (c->isActiveAndEnabled()) addCollider(c);
}

// The layer argument is the record's own field, so writing it also marks the change as handled for
// the next sync.
void PhysicsModule::relayer(GameObject* o, int& layer) {
  layer = o->layer();
  for (const auto& comp : o->components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->id_) world_.setLayer(c->id_, layer);
}

void PhysicsModule::sync() {
  auto& changed = GameObject::changedMirrors();
  // The flag stops a sync from starting inside another one and walking the same list.
  if (syncing_ || changed.empty()) return;
  syncing_ = true;
  // Only the objects whose pose or layer changed since the last look are visited, each straight
  // to its record.
  for (size_t k = 0; k < changed.size(); ++k) {
    // The loop reads the size anew each round, so an object queued meanwhile is visited too and
    // not lost in the clear at the end.
    GameObject* o = changed[k].get();
    if (!o) continue;
    // Lowered for objects without a record as well, so that a later change can queue them again.
    o->clearMirrorQueued();
    if (StaticBody* s = staticOf(o)) {
      Vec2 p, sc;
      float a;
      planarPose(o->transform(), p, a, sc);
      // Exact comparison works because an unmoved transform goes through the same arithmetic and
      // gives the same numbers. Depth is not part of the pose, so a move along z alone sends
      // nothing.
      if (p != s->position || a != s->angle || sc != s->scale) {
        s->position = p;
        s->angle = a;
        s->scale = sc;
        world_.setBodyTransform(s->body, p, a, sc);
      }
      if (o->layer() != s->layer) relayer(o, s->layer);
    } else if (SimBody* b = simOf(o)) {
      Vec2 p, sc;
      float a;
      planarPose(o->transform(), p, a, sc);
      // Moved by code since the body last wrote its pose: teleport the body there.
      if (Rigidbody2D* rb = b->rb.get(); rb && rb->id_ && (p != b->position || a != b->angle || sc != b->scale)) {
        b->position = p;
        b->angle = a;
        b->scale = sc;
        world_.setBodyTransform(rb->id_, p, a, sc);
      }
      if (o->layer() != b->layer) relayer(o, b->layer);
    }
  }
  changed.clear();
  syncing_ = false;
}

void PhysicsModule::physicsStep(float dt) {
  // Moves made by code must reach the world before it steps, or the write-back below would
  // overwrite them.
  sync();
  world_.step(dt);
  // Simulated bodies move their objects.
  for (auto& b : bodies_) {
    Rigidbody2D* rb = b.rb.get();
    if (!rb || !rb->id_ || rb->bodyType_ == RigidbodyType::Static) continue;
    Vec2 p = world_.bodyPosition(rb->id_);
    float a = world_.bodyAngle(rb->id_);
    // A body at rest leaves its transform untouched.
    if (p == b.position && a == b.angle) continue;
    Transform& t = rb->transform();
    Vec3 old = t.position();
    // The world is flat, so the object keeps its own depth.
    t.setPosition({p.x, p.y, old.z});
    // With rotation frozen and the angle unchanged, the object's Euler angles are not rewritten.
    if (!rb->freezeRotation_ || a != b.angle) {
      // For an object turned to face the other way (e.y near 180) the body's angle is measured
      // from the reversed x axis: a body angle of 170 becomes an Euler z of 180 - 170 = 10.
      Vec3 e = t.eulerAngles();
      // Keep the vertical-axis turn (facing) and apply the body's angle in the plane.
      float planar = e.y > 90 && e.y < 270 ? 180.0f - a : a;
      t.setEulerAngles({e.x, e.y, planar});
    }
    // Recorded from the transform, not from p and a, because sync compares against planarPose of
    // that transform. Otherwise rounding could make the module's own write look like a move by
    // code and teleport the body.
    planarPose(t, b.position, b.angle, b.scale);
  }
}

void PhysicsModule::physicsReactions() {
  // The events are copied because callbacks may change the world while the loops run. Colliders
  // are looked up again for each event, as an earlier callback may have destroyed one.
  triggerCopy_.assign(world_.triggerEvents().begin(), world_.triggerEvents().end());
  collisionCopy_.assign(world_.collisionEvents().begin(), world_.collisionEvents().end());
  for (const TriggerEvent& e : triggerCopy_) {
    Collider2D* self = colliderFromUserData(e.selfUserData);
    Collider2D* other = colliderFromUserData(e.otherUserData);
    // An event with a destroyed side is dropped, Exit included, so code that counts Enter against
    // Exit cannot rely on getting both.
    if (!self || !other) continue;
    GameObject* o = self->gameObject();
    if (!o || !o->activeInHierarchy()) continue;
    // Walked by index with the size read each time, since a callback may add or remove components.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case TriggerEventKind::Enter: Engine::guarded("OnTriggerEnter2D", c, [&] { c->OnTriggerEnter2D(other); }); break;
        case TriggerEventKind::Stay: Engine::guarded("OnTriggerStay2D", c, [&] { c->OnTriggerStay2D(other); }); break;
        case TriggerEventKind::Exit: Engine::guarded("OnTriggerExit2D", c, [&] { c->OnTriggerExit2D(other); }); break;
      }
      // Checked after each callback, before `other` or the component list is used again. The break
      // stands outside the switch, so it ends the loop over the components and the next event
      // follows.
      if (!colliderFromUserData(e.otherUserData) || !colliderFromUserData(e.selfUserData)) break;
    }
  }
  for (const CollisionEvent& e : collisionCopy_) {
    Collider2D* self = colliderFromUserData(e.selfUserData);
    Collider2D* other = colliderFromUserData(e.otherUserData);
    if (!self || !other) continue;
    GameObject* o = self->gameObject();
    if (!o || !o->activeInHierarchy()) continue;
    // Built from the receiver's side: the first collider is the one that was hit, the second is
    // the object's own.
    Collision2D col{other, self, e.point, e.normal, e.relativeVelocity};
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->isActiveAndEnabled()) Engine::guarded("OnCollisionEnter2D", c, [&] { c->OnCollisionEnter2D(col); });
    }
  }
}

}  // namespace host
