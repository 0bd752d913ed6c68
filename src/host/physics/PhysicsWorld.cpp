// Bodies, colliders, joints and world settings. Queries live in PhysicsQueries.cpp, the step and
// its events in PhysicsStep.cpp.
#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "host/core/Log.h"
#include "host/physics/ConvexSplit.h"
#include "host/physics/detail/WorldImpl.h"

namespace host {

using physics::BodySlot;
using physics::ColliderSlot;
using physics::finite;
using physics::fromB2;
using physics::inWorld;
using physics::JointSlot;
using physics::ShapeKind;
using physics::toB2;
using physics::usableScale;

namespace {

// Keeps bodies, colliders and joints in slot arrays beside the Box2D world and hands callers
// index-plus-generation ids instead of pointers. Calls look the id up in Impl, check their
// numbers, then change both the slot and the Box2D object. A collider's slot holds unscaled
// geometry and material, from which buildFixtures makes the Box2D fixtures again whenever shape,
// scale, trigger state or enabled state changes. Changes that can alter overlaps also mark
// colliders trigger-dirty and refresh the query proxies. Mass overrides and spring stiffness
// depend on what Box2D last computed, so they are reapplied after the mass changes.
constexpr float kMinRadius = 1e-4f;  // units; smaller circles are treated as no geometry

void logError(std::string_view call, std::string_view what) {
  Log::error(std::string("Physics: ") + std::string(call) + ": " + std::string(what));
}

// Hands out the most recently freed index first and grows the array only when none is free.
// Growing may move the slots, so references into the vector must not be held across this call.
template <class Slot>
uint32_t allocateSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
    // The generation has to survive the reset to a blank slot. If slot 3 was released and now
    // stands at generation 2, the new owner gets {3, 2}, while an old {3, 1} keeps failing in
    // findSlot.
    uint32_t generation = slots[index].generation;
    slots[index] = Slot{};
    slots[index].generation = generation;
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    slots[index].generation = 1;
    // Room for every slot to be freed, made now: releasing one mid-level allocates nothing.
    if (freeList.capacity() < slots.capacity()) freeList.reserve(slots.capacity());
  }
  slots[index].alive = true;
  return index;
}

// Raises the generation at release rather than at reuse, so old ids stop matching at once. The
// caller must have given up the slot's Box2D objects first and must not release the same index
// twice, or two later owners would share it.
template <class Slot>
void releaseSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, uint32_t index) {
  Slot& s = slots[index];
  s.alive = false;
  if (++s.generation == 0) s.generation = 1;  // 0 stays reserved for "none"
  freeList.push_back(index);
}

// Turns an id into a slot, or null when the index is out of range, the slot is free or the
// generation is stale. The pointer holds only until the vector grows, so it is for use within one
// call and not for storing.
template <class Slot, class Id>
Slot* findSlot(std::vector<Slot>& slots, Id id) {
  if (id.index >= slots.size()) return nullptr;
  Slot& s = slots[id.index];
  return (s.alive && s.generation == id.generation) ? &s : nullptr;
}

b2BodyType toB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

// Layers index the matrix rows and serve as bit positions in 32-bit masks, so a number has to pass
// here before it reaches either.
bool validLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

// Turns a shape definition into the slot's stored geometry. Leaves `out` untouched on failure.
bool buildGeometry(const ColliderShape& shape, ColliderSlot& out, std::string& error) {
  // One overload per shape type, chosen by std::visit. Each finishes its checks before it writes
  // to `out`, and sets `kind` together with just the fields that kind uses.
  struct Visitor {
    ColliderSlot& out;
    std::string& error;
    bool operator()(const BoxShape& box) const {
      if (!inWorld(box.size) || !inWorld(box.offset) || !finite(box.angleDegrees)) {
        error = "box has a non-finite or huge size, offset or angle";
        return false;
      }
      // Corners are turned about the box's own centre and then shifted by the offset. They run
      // counter-clockwise for a positive size: 2 x 1 gives h = (1, 0.5) and corners (-1, -0.5),
      // (1, -0.5), (1, 0.5), (-1, 0.5). At 90 degrees the second one lands on (0.5, 1).
      Vec2 h = box.size * 0.5f;
      float c = std::cos(box.angleDegrees * kDeg2Rad), s = std::sin(box.angleDegrees * kDeg2Rad);
      auto corner = [&](float x, float y) { return box.offset + Vec2{c * x - s * y, s * x + c * y}; };
      std::vector<Vec2> quad{corner(-h.x, -h.y), corner(h.x, -h.y), corner(h.x, h.y), corner(-h.x, h.y)};
      if (!physics::isUsableConvexPiece(quad)) {
        error = "box size " + std::to_string(box.size.x) + " x " + std::to_string(box.size.y) +
                " is too small (each side needs at least " + std::to_string(2 * physics::kWeldDistance) + ")";
        return false;
      }
      out.kind = ShapeKind::Polygon;
      out.pieces.assign(1, std::move(quad));
      return true;
    }
    bool operator()(const CircleShape& circle) const {
      if (!finite(circle.radius) || !inWorld(circle.offset) || circle.radius < kMinRadius ||
          circle.radius > physics::kMaxCoordinate) {
        error = "circle radius " + std::to_string(circle.radius) + " must be a finite number of at least " +
                std::to_string(kMinRadius) + " (and the offset finite)";
        return false;
      }
      out.kind = ShapeKind::Circle;
      out.circleCenter = circle.offset;
      out.radius = circle.radius;
      return true;
    }
    bool operator()(const PolygonShape& polygon) const {
      if (!inWorld(polygon.offset)) {
        error = "polygon offset is not finite";
        return false;
      }
      std::vector<Vec2> moved(polygon.points);
      for (Vec2& p : moved) p += polygon.offset;
      // Only finite points that lie too far out are refused here. A non-finite point passes on to
      // splitIntoConvex, so that its own error text can describe the problem instead of this
      // misleading one about distance.
      if (!std::all_of(moved.begin(), moved.end(), [](Vec2 p) { return !finite(p) || inWorld(p); })) {
        error = "polygon has a point beyond +-1e6 units";
        return false;
      }
      // The split goes into a local list, because a failure part-way must not leave half a polygon
      // in `out`.
      std::vector<std::vector<Vec2>> pieces;
      if (!physics::splitIntoConvex(moved, pieces, error)) return false;
      out.kind = ShapeKind::Polygon;
      out.pieces = std::move(pieces);
      return true;
    }
    bool operator()(const ChainShape& chain) const {
      if (!inWorld(chain.offset)) {
        error = "edge chain offset is not finite";
        return false;
      }
      std::vector<Vec2> moved(chain.points);
      for (Vec2& p : moved) p += chain.offset;
      // The same rule as for polygons: non-finite points are left to cleanChain and its error
      // text.
      if (!std::all_of(moved.begin(), moved.end(), [](Vec2 p) { return !finite(p) || inWorld(p); })) {
        error = "edge chain has a point beyond +-1e6 units";
        return false;
      }
      std::vector<Vec2> cleaned;
      if (!physics::cleanChain(moved, chain.loop, cleaned, error)) return false;
      out.kind = ShapeKind::Chain;
      out.chain = std::move(cleaned);
      out.loop = chain.loop;
      return true;
    }
  };
  return std::visit(Visitor{out, error}, shape);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl: slots and fixtures

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) {
  // Every layer starts with the same row, until setCollisionMatrix replaces the whole table.
  matrix.fill(kAllLayers);
  world.SetContactFilter(this);
  world.SetContactListener(this);
  // Capacity is taken up front so that these lists allocate only once they outgrow it, not while
  // they first fill during play.
  hits.reserve(64);
  overlaps.reserve(64);
  pairs.reserve(256);
  nextPairs.reserve(256);
  dirtyColliders.reserve(256);
  triggerEvents.reserve(256);
  collisionEvents.reserve(64);
  movedBodies.reserve(64);
  unsettled.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
  // The world is destroyed after us; make sure it calls nothing of ours while it goes.
  world.SetContactFilter(nullptr);
  world.SetContactListener(nullptr);
}

BodySlot* PhysicsWorld::Impl::body(BodyId id) { return findSlot(bodies, id); }
const BodySlot* PhysicsWorld::Impl::body(BodyId id) const {
  // findSlot takes a non-const vector, hence the cast. It only reads, and the const return type
  // restores the constness for the caller.
  return findSlot(const_cast<std::vector<BodySlot>&>(bodies), id);
}
ColliderSlot* PhysicsWorld::Impl::collider(ColliderId id) { return findSlot(colliders, id); }
const ColliderSlot* PhysicsWorld::Impl::collider(ColliderId id) const {
  return findSlot(const_cast<std::vector<ColliderSlot>&>(colliders), id);
}
JointSlot* PhysicsWorld::Impl::joint(JointId id) { return findSlot(joints, id); }

// Leaves the stored geometry alone, so buildFixtures can make the fixtures again. The body slot
// must still hold its Box2D body, and the list is cleared because DestroyFixture frees the objects
// it points to.
void PhysicsWorld::Impl::destroyFixtures(ColliderSlot& c) {
  dropTriggerProxies(c);
  dropQueryProxies(c);
  b2Body* b = bodies[c.body].body;
  for (b2Fixture* f : c.fixtures) b->DestroyFixture(f);
  c.fixtures.clear();
}

// Starts from the unscaled geometry each time, so repeated scale changes do not pile up rounding
// and a shape flattened by a tiny scale returns when the scale grows. Box2D bodies have no scale,
// so it is baked into the vertices here. A disabled collider ends with no fixtures but keeps its
// slot and id.
void PhysicsWorld::Impl::buildFixtures(uint32_t colliderIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  BodySlot& b = bodies[c.body];
  destroyFixtures(c);
  if (!c.enabled) return;

  const Vec2 scale = b.scale;
  // One negative axis flips the winding, and reading the points backwards restores it. With scale
  // (-1, 1) the counter-clockwise (0,0), (1,0), (0,1) becomes (0,1), (-1,0), (0,0), again
  // counter-clockwise. Two negative axes amount to a half turn, so the order then stays.
  const bool mirrored = scale.x * scale.y < 0;
  auto scaled = [&](Vec2 p) { return Vec2{p.x * scale.x, p.y * scale.y}; };

  b2FixtureDef fd;
  fd.density = c.density;
  fd.friction = c.friction;
  fd.restitution = c.restitution;
  fd.isSensor = c.trigger;
  // The fixture carries the slot index and not a slot address, because the collider array can move
  // when it grows.
  fd.userData.pointer = colliderIndex;

  switch (c.kind) {
    case ShapeKind::Polygon: {
      // Fixed buffers spare an allocation per piece. They rely on stored pieces having at most
      // kMaxPieceVertices points.
      std::array<Vec2, physics::kMaxPieceVertices> piece;
      std::array<b2Vec2, physics::kMaxPieceVertices> points;
      for (const auto& source : c.pieces) {
        const size_t n = source.size();
        for (size_t i = 0; i < n; ++i) piece[i] = scaled(source[mirrored ? n - 1 - i : i]);
        // A scale near zero flattens a piece to nothing: it simply has no geometry then.
        if (!physics::isUsableConvexPiece(std::span<const Vec2>(piece.data(), n))) continue;
        for (size_t i = 0; i < n; ++i) points[i] = toB2(piece[i]);
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int32>(n));
        fd.shape = &shape;
        c.fixtures.push_back(b.body->CreateFixture(&fd));
      }
      break;
    }
    case ShapeKind::Circle: {
      // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 under scale (2,
      // -3) becomes 1.5. The centre is still scaled per axis and can change sides.
      float radius = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
      if (radius < kMinRadius) break;
      b2CircleShape shape;
      shape.m_p = toB2(scaled(c.circleCenter));
      shape.m_radius = radius;
      fd.shape = &shape;
      c.fixtures.push_back(b.body->CreateFixture(&fd));
      break;
    }
    case ShapeKind::Chain: {
      const size_t n = c.chain.size();
      // Four points give four segments in a loop and three in an open chain. The modulo below
      // joins point 3 back to point 0 for the loop and has no effect otherwise. An open chain must
      // have at least one point, as n - 1 is unsigned.
      const size_t segments = c.loop ? n : n - 1;
      for (size_t i = 0; i < segments; ++i) {
        Vec2 a = scaled(c.chain[i]), d = scaled(c.chain[(i + 1) % n]);
        // Scaling can bring neighbouring points together, and a segment that short is left out.
        if (Vec2::distance(a, d) < physics::kWeldDistance) continue;
        // Two-sided segments: ground drawn in either direction is solid from above and below.
        b2EdgeShape shape;
        shape.SetTwoSided(toB2(a), toB2(d));
        fd.shape = &shape;
        c.fixtures.push_back(b.body->CreateFixture(&fd));
      }
      break;
    }
  }
  // Creating fixtures with density makes Box2D work out the body's mass again, which wipes an
  // override, so it is put back once they all exist.
  applyMass(b);
  syncQueryProxies(colliderIndex);
}

// Replaces the mass Box2D derived from the densities, and scales the rotational inertia by the
// same factor so that the body turns as if its material were denser. Does nothing for bodies that
// are not dynamic or have no override. Repeating it is harmless, since the factor is then 1.
void PhysicsWorld::Impl::applyMass(BodySlot& b) {
  if (b.type != BodyType::Dynamic || b.massOverride <= 0) return;
  b2MassData data;
  b.body->GetMassData(&data);
  const float centerSq = b2Dot(data.center, data.center);
  const float oldMass = data.mass > 0 ? data.mass : 1.0f;
  // Box2D reports inertia about the body origin, so the centre-of-mass share comes off before
  // scaling and goes back with the new mass. Mass 2, I 10 and centre (1, 0) leave 8. An override
  // of 6 triples that to 24, and adding 6 x 1 gives 30.
  const float centralInertia = std::max(0.0f, data.I - data.mass * centerSq) * (b.massOverride / oldMass);
  data.mass = b.massOverride;
  data.I = centralInertia + data.mass * centerSq;
  // The library takes the centre back off and insists on a positive rest: mirror its sum.
  if (!(centralInertia > 0) || !(data.I - data.mass * b2Dot(data.center, data.center) > 0)) data.I = 0;
  b.body->SetMassData(&data);
}

// The flag keeps an index from entering the list twice, however many changes a collider sees
// before the list is worked through.
void PhysicsWorld::Impl::markTriggerDirty(uint32_t colliderIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  if (c.triggerDirty) return;
  c.triggerDirty = true;
  dirtyColliders.push_back(colliderIndex);
}

void PhysicsWorld::Impl::markBodyTriggerDirty(BodySlot& b) {
  for (uint32_t ci : b.colliders) markTriggerDirty(ci);
}

// Fixtures go first, while c.body still leads to the owner. The index then leaves the body's list
// by swapping in the last entry, so that list has no dependable order.
void PhysicsWorld::Impl::destroyColliderSlot(uint32_t index) {
  ColliderSlot& c = colliders[index];
  destroyFixtures(c);
  auto& list = bodies[c.body].colliders;
  auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
  releaseSlot(colliders, freeColliders, index);
  --liveColliders;
}

// A disabled joint has a slot but no Box2D object, hence the null test.
void PhysicsWorld::Impl::destroyJointSlot(uint32_t index) {
  JointSlot& j = joints[index];
  if (j.joint) world.DestroyJoint(j.joint);
  j.joint = nullptr;
  releaseSlot(joints, freeJoints, index);
}

// Builds the Box2D joint from the stored definition and rest length, so a joint can be switched
// off and on again without losing either. Returns false if a named body no longer exists.
bool PhysicsWorld::Impl::createJointObject(JointSlot& j) {
  BodySlot* a = body(j.def.bodyA);
  BodySlot* bSlot = j.def.bodyB ? body(j.def.bodyB) : nullptr;
  if (!a || (j.def.bodyB && !bSlot)) return false;
  b2Body* bodyB = bSlot ? bSlot->body : nullptr;
  if (!bodyB) {
    // An empty bodyB ties the joint to the world, but Box2D needs two bodies. One static body at
    // the origin, made on first need, is shared by all such joints. It has no slot and does not
    // count in bodyCount.
    if (!worldAnchor) {
      b2BodyDef anchorDef;
      worldAnchor = world.CreateBody(&anchorDef);
    }
    bodyB = worldAnchor;
  }
  b2DistanceJointDef jd;
  jd.bodyA = a->body;
  jd.bodyB = bodyB;
  jd.localAnchorA = toB2(j.def.anchorA);
  jd.localAnchorB = toB2(j.def.anchorB);  // the anchor body sits at the origin: world = local
  jd.collideConnected = j.def.collideConnected;
  // A rest length of 0 is lifted to the library's slop, because a distance joint needs some length
  // to have a direction.
  jd.length = std::max(j.restLength, b2_linearSlop);
  // Above 0 Hz the joint is a spring: stiffness and damping come from the frequency and the two
  // masses, and the wide limits let it stretch and shrink freely. At 0 Hz stiffness stays 0 and
  // equal limits hold the distance.
  if (j.def.frequencyHz > 0) {
    b2LinearStiffness(jd.stiffness, jd.damping, j.def.frequencyHz, j.def.dampingRatio, jd.bodyA, jd.bodyB);
    jd.minLength = 0;
    jd.maxLength = FLT_MAX;
  } else {
    jd.minLength = jd.maxLength = jd.length;  // a rigid rod
  }
  j.joint = world.CreateJoint(&jd);
  return true;
}

// A spring's stiffness comes from the masses it joins: keep its frequency when a mass changes.
void PhysicsWorld::Impl::retuneSprings(BodyId id) {
  for (JointSlot& j : joints) {
    // Rods have no stiffness to tune, and a disabled joint gets its values from the masses of the
    // moment when createJointObject builds it.
    if (!j.alive || !j.joint || j.def.frequencyHz <= 0 || (j.def.bodyA != id && j.def.bodyB != id)) continue;
    auto* spring = static_cast<b2DistanceJoint*>(j.joint);
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, j.def.frequencyHz, j.def.dampingRatio, spring->GetBodyA(),
                      spring->GetBodyB());
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
  }
}

// ---------------------------------------------------------------------------------------------
// World settings

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 gravity) {
  if (!finite(gravity)) return logError("setGravity", "gravity is not finite");
  impl_->world.SetGravity(toB2(gravity));
  // Box2D does not move sleeping bodies, so without this a resting body would ignore the new
  // gravity until something touched it.
  for (BodySlot& b : impl_->bodies) {
    if (b.alive && b.type == BodyType::Dynamic) b.body->SetAwake(true);
  }
}

void PhysicsWorld::setCollisionMatrix(const std::array<uint32_t, kPhysicsLayerCount>& rows) {
  // Bit b of row a says whether layer a accepts layer b. If row 2 has bit 5 but row 5 lacks bit 2,
  // the pair is reported. The rows are still stored exactly as given. The diagonal is its own
  // mirror and needs no check.
  for (int a = 0; a < kPhysicsLayerCount; ++a) {
    for (int b = a + 1; b < kPhysicsLayerCount; ++b) {
      bool ab = (rows[static_cast<size_t>(a)] >> b) & 1u, ba = (rows[static_cast<size_t>(b)] >> a) & 1u;
      if (ab != ba) {
        Log::warning("Physics: collision matrix is not symmetric for layers " + std::to_string(a) + " and " +
                     std::to_string(b) + "; they will not collide");
      }
    }
  }
  impl_->matrix = rows;
  for (uint32_t i = 0; i < impl_->colliders.size(); ++i) {
    ColliderSlot& c = impl_->colliders[i];
    if (!c.alive) continue;
    // Box2D keeps its earlier decision for existing contacts, so they must be flagged to ask the
    // filter again under the new matrix.
    for (b2Fixture* f : c.fixtures) f->Refilter();
    impl_->markTriggerDirty(i);
  }
}

const std::array<uint32_t, kPhysicsLayerCount>& PhysicsWorld::collisionMatrix() const { return impl_->matrix; }

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  return validLayer(layerA) && validLayer(layerB) && impl_->layersCollide(layerA, layerB);
}

void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->hitTriggers = hit; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->hitTriggers; }
void PhysicsWorld::setSyncCallback(std::function<void()> callback) { impl_->syncCallback = std::move(callback); }

int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
int PhysicsWorld::colliderCount() const { return impl_->liveColliders; }

// ---------------------------------------------------------------------------------------------
// Bodies

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  // Everything is checked before a slot is taken, so a refused definition leaves the world
  // unchanged and returns an empty id.
  if (!inWorld(def.position) || !finite(def.angleDegrees) || !usableScale(def.scale) || !finite(def.linearVelocity) ||
      !finite(def.angularVelocityDegrees) || !finite(def.gravityScale) || !finite(def.linearDamping) ||
      !finite(def.angularDamping)) {
    logError("createBody",
             "the body definition has a non-finite number (or a position beyond +-1e6, a scale beyond +-1e4)");
    return {};
  }
  Impl& w = *impl_;
  // The slot comes first because the Box2D body has to carry its index in userData.
  uint32_t index = allocateSlot(w.bodies, w.freeBodies);
  BodySlot& slot = w.bodies[index];
  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position = toB2(def.position);
  bd.angle = def.angleDegrees * kDeg2Rad;
  bd.linearVelocity = toB2(def.linearVelocity);
  bd.angularVelocity = def.angularVelocityDegrees * kDeg2Rad;
  bd.gravityScale = def.gravityScale;
  // Negative damping is raised to 0 here, so -0.5 creates an undamped body, while setLinearDamping
  // and setAngularDamping refuse it with an error.
  bd.linearDamping = std::max(0.0f, def.linearDamping);
  bd.angularDamping = std::max(0.0f, def.angularDamping);
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = def.allowSleep;
  bd.awake = def.awake;
  bd.bullet = def.bullet;
  bd.enabled = def.enabled;
  bd.userData.pointer = index;
  slot.body = w.world.CreateBody(&bd);
  slot.type = def.type;
  // A new static body is taken to stay where it is made (a level's ground); placing it later
  // unsettles it.
  slot.settled = def.type == BodyType::Static;
  slot.enabled = def.enabled;
  slot.scale = def.scale;
  slot.userData = def.userData;
  slot.lastTransform = slot.body->GetTransform();
  ++w.liveBodies;
  return {index, slot.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* b = w.body(id);
  if (!b) return;
  // Joints go before the body, because DestroyBody also destroys attached joints and would leave
  // their slots with dangling pointers. Disabled joints that name the body are released too, which
  // keeps the rule that a live joint slot refers only to live bodies.
  for (uint32_t i = 0; i < w.joints.size(); ++i) {
    JointSlot& j = w.joints[i];
    if (j.alive && (j.def.bodyA == id || j.def.bodyB == id)) w.destroyJointSlot(i);
  }
  // The body takes its fixtures with it; drop our records without destroying them one by one.
  for (uint32_t ci : b->colliders) {
    w.dropTriggerProxies(w.colliders[ci]);
    w.dropQueryProxies(w.colliders[ci]);
    w.colliders[ci].fixtures.clear();
    releaseSlot(w.colliders, w.freeColliders, ci);
    --w.liveColliders;
  }
  b->colliders.clear();
  w.world.DestroyBody(b->body);
  b->body = nullptr;
  releaseSlot(w.bodies, w.freeBodies, id.index);
  --w.liveBodies;
}

bool PhysicsWorld::contains(BodyId body) const { return impl_->body(body) != nullptr; }

// A stale id reads as Static, so use contains to tell it from a real static body.
BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->type : BodyType::Static;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
  BodySlot* b = impl_->body(id);
  if (!b || b->type == type) return;
  b->type = type;
  // SetType makes Box2D reset the mass, so the override is applied next and the springs are tuned
  // after that, from the final mass. An override survives a spell as a static body: it stays in
  // the slot and takes effect again on the return to Dynamic.
  b->body->SetType(toB2(type));
  impl_->applyMass(*b);
  impl_->retuneSprings(id);
  b->lastTransform = b->body->GetTransform();
  impl_->unsettle(id.index);
  impl_->syncBodyQueryProxies(*b);
}

void PhysicsWorld::setBodyTransform(BodyId id, Vec2 position, float angleDegrees, Vec2 scale) {
  Impl& w = *impl_;
  BodySlot* b = w.body(id);
  if (!b) return;
  if (!inWorld(position) || !finite(angleDegrees) || !usableScale(scale)) {
    return logError("setBodyTransform", "position, angle or scale is not finite (or beyond +-1e6, +-1e4)");
  }
  const float angle = angleDegrees * kDeg2Rad;
  // The comparison is exact, so passing an unchanged pose every frame costs almost nothing and
  // does not unsettle the body. Any difference, even one of rounding, counts as a move.
  const bool placeChanged = !(fromB2(b->body->GetPosition()) == position) || b->body->GetAngle() != angle;
  const bool scaleChanged = !(b->scale == scale);
  if (!placeChanged && !scaleChanged) return;
  w.unsettle(id.index);
  // Must be taken before SetTransform, after which the difference would be zero. Going from (2, 1)
  // to (5, 1) gives (3, 0), which the proxy update receives.
  const b2Vec2 moved = toB2(position) - b->body->GetPosition();
  if (placeChanged) b->body->SetTransform(toB2(position), angle);
  if (scaleChanged) {
    b->scale = scale;
    // Fixtures are in body space, so moving leaves them valid and only a new scale forces a
    // rebuild. It comes after SetTransform so that the fixtures are created at the new place.
    for (uint32_t ci : b->colliders) w.buildFixtures(ci);
  }
  w.markBodyTriggerDirty(*b);
  w.syncBodyQueryProxies(*b, moved);
}

Vec2 PhysicsWorld::bodyPosition(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? fromB2(b->body->GetPosition()) : Vec2{};
}

// The angle is not wrapped: a body placed at 450 degrees reads back as about 450, not 90.
float PhysicsWorld::bodyAngle(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->body->GetAngle() * kRad2Deg : 0.0f;
}

Vec2 PhysicsWorld::bodyScale(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->scale : Vec2{};
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? fromB2(b->body->GetLinearVelocity()) : Vec2{};
}

// A non-zero velocity wakes the body, and Box2D ignores the call for static ones.
void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 velocity) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(velocity)) return logError("setLinearVelocity", "velocity is not finite");
  b->body->SetLinearVelocity(toB2(velocity));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degreesPerSecond) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(degreesPerSecond)) return logError("setAngularVelocity", "angular velocity is not finite");
  b->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

float PhysicsWorld::gravityScale(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->body->GetGravityScale() : 0.0f;
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(scale)) return logError("setGravityScale", "gravity scale is not finite");
  b->body->SetGravityScale(scale);
  // Box2D only stores the scale, so a sleeping body has to be woken to feel it.
  b->body->SetAwake(true);
}

float PhysicsWorld::mass(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->body->GetMass() : 0.0f;
}

// Zero is not a weightless body: it drops the override and goes back to the mass from the
// densities. For a body that is not dynamic the number is only stored, and setBodyType applies it
// later. Springs come last because they read the new mass.
void PhysicsWorld::setMass(BodyId id, float kilograms) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(kilograms) || kilograms < 0) return logError("setMass", "mass must be a finite number >= 0");
  b->massOverride = kilograms;
  if (kilograms == 0) {
    b->body->ResetMassData();
  } else {
    impl_->applyMass(*b);
  }
  impl_->retuneSprings(id);
}

void PhysicsWorld::setLinearDamping(BodyId id, float damping) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(damping) || damping < 0) return logError("setLinearDamping", "damping must be a finite number >= 0");
  b->body->SetLinearDamping(damping);
}

void PhysicsWorld::setAngularDamping(BodyId id, float damping) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(damping) || damping < 0) return logError("setAngularDamping", "damping must be a finite number >= 0");
  b->body->SetAngularDamping(damping);
}

bool PhysicsWorld::fixedRotation(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b && b->body->IsFixedRotation();
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  b->body->SetFixedRotation(fixed);
  // Changing the flag makes Box2D recompute the mass from the densities, so the override has to be
  // applied again.
  impl_->applyMass(*b);
}

bool PhysicsWorld::isAwake(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b && b->body->IsAwake();
}

void PhysicsWorld::setAwake(BodyId id, bool awake) {
  BodySlot* b = impl_->body(id);
  if (b) b->body->SetAwake(awake);
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b && b->enabled;
}

// Works on the whole body and leaves each collider's own enabled flag alone, so colliders switched
// off singly stay off when the body returns.
void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  BodySlot* b = impl_->body(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  b->body->SetEnabled(enabled);
  impl_->markBodyTriggerDirty(*b);
  impl_->syncBodyQueryProxies(*b);
}

uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
  const BodySlot* b = impl_->body(id);
  return b ? b->userData : 0;
}

void PhysicsWorld::setBodyUserData(BodyId id, uint64_t userData) {
  if (BodySlot* b = impl_->body(id)) b->userData = userData;
}

// An impulse changes the velocity at once, while a force adds up until the next step and acts over
// its length. On 2 kg, an impulse of (4, 0) adds 2 units per second, and the same force over a
// 0.02 s step adds 0.04. Both wake the body, and only dynamic bodies respond.
void PhysicsWorld::addForce(BodyId id, Vec2 force, ForceMode mode) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(force)) return logError("addForce", "force is not finite");
  if (mode == ForceMode::Impulse) {
    b->body->ApplyLinearImpulseToCenter(toB2(force), true);
  } else {
    b->body->ApplyForceToCenter(toB2(force), true);
  }
}

// A push that does not pass through the centre of mass also turns the body.
void PhysicsWorld::addForceAtPosition(BodyId id, Vec2 force, Vec2 worldPoint, ForceMode mode) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(force) || !finite(worldPoint)) return logError("addForceAtPosition", "force or point is not finite");
  if (mode == ForceMode::Impulse) {
    b->body->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
  } else {
    b->body->ApplyForce(toB2(force), toB2(worldPoint), true);
  }
}

void PhysicsWorld::addRelativeForce(BodyId id, Vec2 localForce, ForceMode mode) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(localForce)) return logError("addRelativeForce", "force is not finite");
  // Only the body's rotation is applied, not its position or scale: at 90 degrees a local (1, 0)
  // pushes along (0, 1).
  addForce(id, fromB2(b->body->GetWorldVector(toB2(localForce))), mode);
}

void PhysicsWorld::addTorque(BodyId id, float torque, ForceMode mode) {
  BodySlot* b = impl_->body(id);
  if (!b) return;
  if (!finite(torque)) return logError("addTorque", "torque is not finite");
  if (mode == ForceMode::Impulse) {
    b->body->ApplyAngularImpulse(torque, true);
  } else {
    b->body->ApplyTorque(torque, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Colliders

ColliderId PhysicsWorld::createCollider(BodyId bodyId, const ColliderDef& def) {
  Impl& w = *impl_;
  if (!w.body(bodyId)) {
    logError("createCollider", "the body does not exist");
    return {};
  }
  // The shape is built in a scratch slot, so a bad one is refused before an index is used up. A
  // bad layer or material is less serious: it is logged and replaced, and the collider is still
  // made.
  ColliderSlot geometry;
  std::string error;
  if (!buildGeometry(def.shape, geometry, error)) {
    logError("createCollider", error);
    return {};
  }
  int layer = def.layer;
  if (!validLayer(layer)) {
    logError("createCollider", "layer " + std::to_string(layer) + " is outside 0..31; using layer 0");
    layer = 0;
  }
  ColliderDef material = def;
  if (!finite(def.density) || def.density < 0 || !finite(def.friction) || def.friction < 0 ||
      !finite(def.restitution) || def.restitution < 0) {
    logError("createCollider", "density, friction and restitution must be finite numbers >= 0; using defaults");
    // One bad number resets all three values. With density 2 and friction -1, the density falls
    // back to its default as well.
    material = ColliderDef{};
  }

  uint32_t index = allocateSlot(w.colliders, w.freeColliders);
  ColliderSlot& c = w.colliders[index];
  // The owner, geometry and material must all be in the slot before buildFixtures, which reads
  // nothing else. The scratch slot is not copied whole, as that would overwrite the generation and
  // alive flag just set.
  c.body = bodyId.index;
  c.kind = geometry.kind;
  c.pieces = std::move(geometry.pieces);
  c.chain = std::move(geometry.chain);
  c.loop = geometry.loop;
  c.circleCenter = geometry.circleCenter;
  c.radius = geometry.radius;
  c.enabled = def.enabled;
  c.trigger = def.isTrigger;
  c.layer = layer;
  c.tag = def.tag;
  c.flags = def.flags;
  c.userData = def.userData;
  c.density = material.density;
  c.friction = material.friction;
  c.restitution = material.restitution;
  w.bodies[bodyId.index].colliders.push_back(index);
  ++w.liveColliders;
  w.buildFixtures(index);
  w.markTriggerDirty(index);
  return {index, c.generation};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  if (impl_->collider(id)) impl_->destroyColliderSlot(id.index);
}

bool PhysicsWorld::contains(ColliderId collider) const { return impl_->collider(collider) != nullptr; }

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  // The slot stores just the body's index. Adding its current generation gives the right id
  // because destroyBody releases a body's colliders with it, so the index cannot have passed to
  // another body.
  return c ? BodyId{c->body, impl_->bodies[c->body].generation} : BodyId{};
}

bool PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
  Impl& w = *impl_;
  ColliderSlot* c = w.collider(id);
  if (!c) return false;
  ColliderSlot geometry;
  std::string error;
  // Building aside first means a refused shape leaves both the stored geometry and the live
  // fixtures as they were.
  if (!buildGeometry(shape, geometry, error)) {
    logError("setShape", error + "; keeping the previous shape");
    return false;
  }
  c->kind = geometry.kind;
  c->pieces = std::move(geometry.pieces);
  c->chain = std::move(geometry.chain);
  c->loop = geometry.loop;
  c->circleCenter = geometry.circleCenter;
  c->radius = geometry.radius;
  w.buildFixtures(id.index);
  w.markTriggerDirty(id.index);
  return true;
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c && c->enabled;
}

// Disabling removes the fixtures but keeps geometry and material, so enabling needs no new
// definition and uses the body's scale at that time.
void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  ColliderSlot* c = impl_->collider(id);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  impl_->buildFixtures(id.index);
  impl_->markTriggerDirty(id.index);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c && c->trigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  ColliderSlot* c = impl_->collider(id);
  if (!c || c->trigger == trigger) return;
  c->trigger = trigger;
  impl_->buildFixtures(id.index);
  impl_->markTriggerDirty(id.index);
}

int PhysicsWorld::layer(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c ? c->layer : 0;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  ColliderSlot* c = impl_->collider(id);
  if (!c) return;
  if (!validLayer(layer)) return logError("setLayer", "layer " + std::to_string(layer) + " is outside 0..31");
  if (c->layer == layer) return;
  c->layer = layer;
  // Existing contacts were filtered under the old layer and have to be checked again. The fixtures
  // themselves do not depend on the layer, so no rebuild is needed.
  for (b2Fixture* f : c->fixtures) f->Refilter();
  impl_->markTriggerDirty(id.index);
  impl_->syncQueryProxies(id.index);
}

uint32_t PhysicsWorld::tag(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c ? c->tag : 0;
}
void PhysicsWorld::setTag(ColliderId id, uint32_t tag) {
  if (ColliderSlot* c = impl_->collider(id)) c->tag = tag;
}
uint32_t PhysicsWorld::flags(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c ? c->flags : 0;
}
void PhysicsWorld::setFlags(ColliderId id, uint32_t flags) {
  if (ColliderSlot* c = impl_->collider(id)) c->flags = flags;
}
uint64_t PhysicsWorld::userData(ColliderId id) const {
  const ColliderSlot* c = impl_->collider(id);
  return c ? c->userData : 0;
}
void PhysicsWorld::setUserData(ColliderId id, uint64_t userData) {
  if (ColliderSlot* c = impl_->collider(id)) c->userData = userData;
}

void PhysicsWorld::setFriction(ColliderId id, float friction) {
  ColliderSlot* c = impl_->collider(id);
  if (!c) return;
  if (!finite(friction) || friction < 0) return logError("setFriction", "friction must be a finite number >= 0");
  // Stored as well as set on the fixtures, because a later rebuild takes its material from the
  // slot. Box2D fixes a contact's friction when it begins, so pairs already touching keep the old
  // value until they meet anew.
  c->friction = friction;
  for (b2Fixture* f : c->fixtures) f->SetFriction(friction);
}

void PhysicsWorld::setRestitution(ColliderId id, float restitution) {
  ColliderSlot* c = impl_->collider(id);
  if (!c) return;
  if (!finite(restitution) || restitution < 0) {
    return logError("setRestitution", "restitution must be a finite number >= 0");
  }
  c->restitution = restitution;
  for (b2Fixture* f : c->fixtures) f->SetRestitution(restitution);
}

std::optional<Rect> PhysicsWorld::colliderBounds(ColliderId id) {
  // The sync runs before the lookup, since a callback might change or remove the collider and
  // leave an earlier pointer stale.
  impl_->runSync();
  ColliderSlot* c = impl_->collider(id);
  if (!c || !impl_->colliderActive(*c)) return std::nullopt;
  // Computed from the exact geometry: the library's own boxes carry a skin that would throw off
  // callers placing rays a precise distance inside the collider.
  b2Vec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
  // The box starts inside out, so the first point sets both corners. Vertices pass r = 0. A circle
  // at (3, 2) with radius 0.5 gives (2.5, 1.5) and (3.5, 2.5), returned as that lower corner and
  // size 1 x 1.
  auto add = [&](b2Vec2 p, float r) {
    lo = b2Min(lo, b2Vec2(p.x - r, p.y - r));
    hi = b2Max(hi, b2Vec2(p.x + r, p.y + r));
  };
  for (const b2Fixture* f : c->fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
      case b2Shape::e_polygon: {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        for (int32 i = 0; i < poly->m_count; ++i) add(b2Mul(xf, poly->m_vertices[i]), 0);
        break;
      }
      case b2Shape::e_circle: {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        add(b2Mul(xf, circle->m_p), circle->m_radius);
        break;
      }
      case b2Shape::e_edge: {
        auto* edge = static_cast<const b2EdgeShape*>(shape);
        add(b2Mul(xf, edge->m_vertex1), 0);
        add(b2Mul(xf, edge->m_vertex2), 0);
        break;
      }
      default:
        break;
    }
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---------------------------------------------------------------------------------------------
// Joints

JointId PhysicsWorld::createSpringJoint(const SpringJointDef& def) {
  Impl& w = *impl_;
  BodySlot* a = w.body(def.bodyA);
  BodySlot* b = def.bodyB ? w.body(def.bodyB) : nullptr;
  // An empty bodyB is allowed and means the world, but an id that names a body must find it.
  // Otherwise a stale id would quietly pin the spring to the world.
  if (!a || (def.bodyB && !b)) {
    logError("createSpringJoint", "a connected body does not exist");
    return {};
  }
  if (def.bodyA == def.bodyB) {
    logError("createSpringJoint", "a spring needs two different bodies");
    return {};
  }
  if (!inWorld(def.anchorA) || !inWorld(def.anchorB) || !finite(def.distance) || !finite(def.frequencyHz) ||
      def.frequencyHz < 0 || !finite(def.dampingRatio) || def.dampingRatio < 0) {
    logError("createSpringJoint", "anchors, distance, frequency (>= 0) and damping ratio (>= 0) must be finite");
    return {};
  }
  float restLength = def.distance;
  // A negative distance means the present one: anchors at (0, 0) and (3, 4) give 5. It is measured
  // once and stored, so switching the joint off and on later does not pick up a new length.
  // Without bodyB, anchorB is already a world point.
  if (restLength < 0) {
    b2Vec2 worldA = a->body->GetWorldPoint(toB2(def.anchorA));
    b2Vec2 worldB = b ? b->body->GetWorldPoint(toB2(def.anchorB)) : toB2(def.anchorB);
    restLength = b2Distance(worldA, worldB);
  }
  uint32_t index = allocateSlot(w.joints, w.freeJoints);
  JointSlot& j = w.joints[index];
  j.def = def;
  j.restLength = restLength;
  // A joint created disabled still gets a slot and a valid id, and setJointEnabled builds its
  // Box2D object later.
  if (def.enabled) w.createJointObject(j);
  return {index, j.generation};
}

void PhysicsWorld::destroyJoint(JointId id) {
  if (impl_->joint(id)) impl_->destroyJointSlot(id.index);
}

bool PhysicsWorld::contains(JointId joint) const { return const_cast<Impl&>(*impl_).joint(joint) != nullptr; }

bool PhysicsWorld::jointEnabled(JointId id) const {
  const JointSlot* j = const_cast<Impl&>(*impl_).joint(id);
  // The Box2D pointer is itself the enabled state, with no separate flag that could disagree with
  // it.
  return j && j->joint != nullptr;
}

void PhysicsWorld::setJointEnabled(JointId id, bool enabled) {
  JointSlot* j = impl_->joint(id);
  if (!j || (j->joint != nullptr) == enabled) return;
  if (enabled) {
    // The bodies can be relied on here, because destroyBody also releases the joints that name
    // them.
    impl_->createJointObject(*j);
  } else {
    impl_->world.DestroyJoint(j->joint);
    j->joint = nullptr;
  }
}

}  // namespace host
