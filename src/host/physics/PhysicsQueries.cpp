// Ray, line, shape-cast and overlap queries. Every query walks the library's broadphase tree
// directly so the layer mask and the trigger setting are checked before any exact shape test, and
// every result lands in a reused buffer: no heap allocation once the buffers have grown.
#include <algorithm>
#include <cfloat>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/detail/ShapeTests.h"
#include "host/physics/detail/WorldImpl.h"

namespace host {

using physics::ColliderSlot;
using physics::finite;
using physics::fromB2;
using physics::inWorld;
using physics::toB2;

namespace {

// A ray of no given length still has to end somewhere; this is far beyond any level.
constexpr float kUnlimitedDistance = 1e5f;

bool insideAabb(const b2AABB& box, b2Vec2 p) {
  return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

// Validates a cast and turns it into a unit direction and a finite length. Zero-length,
// negative or non-finite input answers false: such a cast hits nothing. allowOverlap accepts a
// zero distance (shape casts use it as an overlap test), where the direction may be zero too.
bool castInput(Vec2 origin, Vec2 direction, float distance, bool allowOverlap, b2Vec2& unitDir, float& length) {
  if (!inWorld(origin) || !finite(direction) || std::isnan(distance) || distance < 0) return false;
  if (distance == 0 && !allowOverlap) return false;
  length = std::min(distance, kUnlimitedDistance);
  const float squared = direction.sqrLength();
  if (squared == 1.0f) {  // the usual unit directions: no square root needed
    unitDir = toB2(direction);
    return true;
  }
  const float dirLength = std::sqrt(squared);
  if (!(dirLength > 1e-12f) || !std::isfinite(dirLength)) {
    if (length > 0) return false;
    unitDir.SetZero();
    return true;
  }
  unitDir = b2Vec2(direction.x / dirLength, direction.y / dirLength);
  return true;
}

}  // namespace

void PhysicsWorld::Impl::runSync() {
  if (!syncCallback || inSync) return;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inSync};
  inSync = true;
  syncCallback();
}

uint32_t PhysicsWorld::Impl::nextQueryStamp() {
  if (++queryStamp == 0) {
    for (ColliderSlot& c : colliders) c.queryStamp = 0;
    queryStamp = 1;
  }
  return queryStamp;
}

namespace {

using Impl = PhysicsWorld::Impl;

// Collects hits, one per collider (the nearest of its pieces).
struct HitCollector {
  Impl& w;
  std::vector<RaycastHit>& out;
  uint32_t stamp;
  uint32_t mask;

  bool accepts(const ColliderSlot& c) const { return ((mask >> c.layer) & 1u) && (w.hitTriggers || !c.trigger); }

  void add(uint32_t colliderIndex, float distance, float fraction, b2Vec2 point, b2Vec2 normal) {
    ColliderSlot& c = w.colliders[colliderIndex];
    RaycastHit hit{fromB2(point), fromB2(normal), distance, fraction, w.colliderId(colliderIndex),
                   c.userData,    c.tag,          c.flags};
    if (c.queryStamp == stamp) {
      RaycastHit& kept = out[c.hitIndex];
      if (distance < kept.distance) kept = hit;
      return;
    }
    c.queryStamp = stamp;
    c.hitIndex = static_cast<uint32_t>(out.size());
    out.push_back(hit);
  }

  void sortByDistance() {
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
      return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
    });
  }
};

struct RayCastVisitor {
  HitCollector& hits;
  const b2BroadPhase& broadPhase;
  b2Vec2 origin, dir;
  float length;
  bool nearestOnly;

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    const auto colliderIndex = static_cast<uint32_t>(fixture->GetUserData().pointer);
    if (!hits.accepts(hits.w.colliders[colliderIndex])) return input.maxFraction;
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    // The library does not report a ray that starts inside a shape; the game wants it at 0.
    if (shape->GetType() != b2Shape::e_edge && insideAabb(proxy->aabb, origin) && shape->TestPoint(xf, origin)) {
      hits.add(colliderIndex, 0, 0, origin, -dir);
      return nearestOnly ? 0.0f : input.maxFraction;
    }
    b2RayCastOutput output;
    if (!shape->RayCast(&output, input, xf, proxy->childIndex)) return input.maxFraction;
    // Distance from the fraction, point from the distance: both keep their precision on long rays.
    const float distance = output.fraction * length;
    hits.add(colliderIndex, distance, output.fraction, origin + distance * dir, output.normal);
    return nearestOnly ? output.fraction : input.maxFraction;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rays and lines

namespace {

std::span<const RaycastHit> castRay(Impl& w, Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                    bool nearestOnly, std::vector<RaycastHit>& out) {
  w.runSync();
  out.clear();
  b2Vec2 dir;
  float length;
  if (!castInput(origin, direction, distance, false, dir, length)) return {};
  b2RayCastInput input;
  input.p1 = toB2(origin);
  input.p2 = input.p1 + length * dir;
  input.maxFraction = 1.0f;
  // A ray so short it vanishes against its origin's magnitude is a zero-length ray.
  if (input.p1 == input.p2) return {};
  HitCollector hits{w, out, w.nextQueryStamp(), mask};
  RayCastVisitor visitor{hits, w.world.GetContactManager().m_broadPhase, input.p1, dir, length, nearestOnly};
  w.world.GetContactManager().m_broadPhase.RayCast(&visitor, input);
  hits.sortByDistance();
  return out;
}

std::optional<RaycastHit> firstOf(std::span<const RaycastHit> hits) {
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return firstOf(castRay(*impl_, origin, direction, distance, layerMask, true, impl_->hits));
}

std::span<const RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return castRay(*impl_, origin, direction, distance, layerMask, false, impl_->hits);
}

std::span<const RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                     std::vector<RaycastHit>& out) {
  return castRay(*impl_, origin, direction, distance, layerMask, false, out);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec2 from, Vec2 to, uint32_t layerMask) {
  return raycast(from, to - from, (to - from).length(), layerMask);
}

std::span<const RaycastHit> PhysicsWorld::linecastAll(Vec2 from, Vec2 to, uint32_t layerMask) {
  return raycastAll(from, to - from, (to - from).length(), layerMask);
}

std::span<const RaycastHit> PhysicsWorld::linecastAll(Vec2 from, Vec2 to, uint32_t layerMask,
                                                      std::vector<RaycastHit>& out) {
  return raycastAll(from, to - from, (to - from).length(), layerMask, out);
}

// ---------------------------------------------------------------------------------------------
// Shape casts

namespace {

struct ShapeCastVisitor {
  HitCollector& hits;
  const b2BroadPhase& broadPhase;
  const physics::CastShape& shape;
  b2Vec2 origin, dir;
  float length;

  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    const auto colliderIndex = static_cast<uint32_t>(fixture->GetUserData().pointer);
    if (!hits.accepts(hits.w.colliders[colliderIndex])) return true;
    physics::CastResult result;
    if (!physics::castAgainst(shape, origin, dir, length, *fixture, proxy->childIndex, result)) return true;
    if (result.distance == 0) {
      hits.add(colliderIndex, 0, 0, origin, -dir);
    } else {
      hits.add(colliderIndex, result.distance, length > 0 ? result.distance / length : 0, result.point, result.normal);
    }
    return true;
  }
};

std::span<const RaycastHit> castShape(Impl& w, const physics::CastShape& shape, Vec2 origin, Vec2 direction,
                                      float distance, uint32_t mask, std::vector<RaycastHit>& out) {
  b2Vec2 dir;
  float length;
  if (!castInput(origin, direction, distance, true, dir, length)) return {};
  const b2Vec2 start = toB2(origin);
  const b2Vec2 end = start + length * dir;
  b2AABB swept;
  swept.lowerBound = b2Min(start, end) + shape.lowerBound;
  swept.upperBound = b2Max(start, end) + shape.upperBound;
  HitCollector hits{w, out, w.nextQueryStamp(), mask};
  ShapeCastVisitor visitor{hits, w.world.GetContactManager().m_broadPhase, shape, start, dir, length};
  w.world.GetContactManager().m_broadPhase.Query(&visitor, swept);
  hits.sortByDistance();
  return out;
}

bool circleShape(float radius, physics::CastShape& shape) {
  if (!finite(radius) || radius <= 0) return false;
  shape.setCircle(radius);
  return true;
}

bool boxShape(Vec2 size, float angleDegrees, physics::CastShape& shape) {
  if (!finite(size) || !finite(angleDegrees) || size.x <= 0 || size.y <= 0) return false;
  shape.setBox(size.x * 0.5f, size.y * 0.5f, angleDegrees * kDeg2Rad);
  return true;
}

}  // namespace

std::span<const RaycastHit> PhysicsWorld::circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                        uint32_t layerMask, std::vector<RaycastHit>& out) {
  impl_->runSync();
  out.clear();
  physics::CastShape shape;
  if (!circleShape(radius, shape)) return {};
  return castShape(*impl_, shape, origin, direction, distance, layerMask, out);
}

std::span<const RaycastHit> PhysicsWorld::circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                        uint32_t layerMask) {
  return circleCastAll(origin, radius, direction, distance, layerMask, impl_->hits);
}

std::optional<RaycastHit> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   uint32_t layerMask) {
  return firstOf(circleCastAll(origin, radius, direction, distance, layerMask, impl_->hits));
}

std::span<const RaycastHit> PhysicsWorld::boxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                     float distance, uint32_t layerMask, std::vector<RaycastHit>& out) {
  impl_->runSync();
  out.clear();
  physics::CastShape shape;
  if (!boxShape(size, angleDegrees, shape)) return {};
  return castShape(*impl_, shape, center, direction, distance, layerMask, out);
}

std::span<const RaycastHit> PhysicsWorld::boxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                     float distance, uint32_t layerMask) {
  return boxCastAll(center, size, angleDegrees, direction, distance, layerMask, impl_->hits);
}

std::optional<RaycastHit> PhysicsWorld::boxCast(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                float distance, uint32_t layerMask) {
  return firstOf(boxCastAll(center, size, angleDegrees, direction, distance, layerMask, impl_->hits));
}

// ---------------------------------------------------------------------------------------------
// Overlaps

namespace {

struct OverlapVisitor {
  Impl& w;
  const b2BroadPhase& broadPhase;
  uint32_t mask;
  uint32_t stamp;
  const physics::CastShape* shape;  // null: a point test
  b2Vec2 center;

  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    const auto colliderIndex = static_cast<uint32_t>(fixture->GetUserData().pointer);
    ColliderSlot& c = w.colliders[colliderIndex];
    if (c.queryStamp == stamp || !((mask >> c.layer) & 1u) || (c.trigger && !w.hitTriggers)) return true;
    const bool overlapping = shape ? physics::overlaps(*shape, center, *fixture, proxy->childIndex)
                                   : fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), center);
    if (!overlapping) return true;
    c.queryStamp = stamp;
    w.overlaps.push_back({w.colliderId(colliderIndex), c.userData, c.tag, c.flags});
    return true;
  }
};

std::span<const OverlapHit> overlapQuery(Impl& w, const physics::CastShape* shape, Vec2 center, uint32_t mask) {
  const b2Vec2 c = toB2(center);
  b2AABB box;
  box.lowerBound = c + (shape ? shape->lowerBound : b2Vec2_zero);
  box.upperBound = c + (shape ? shape->upperBound : b2Vec2_zero);
  OverlapVisitor visitor{w, w.world.GetContactManager().m_broadPhase, mask, w.nextQueryStamp(), shape, c};
  w.world.GetContactManager().m_broadPhase.Query(&visitor, box);
  std::sort(w.overlaps.begin(), w.overlaps.end(),
            [](const OverlapHit& a, const OverlapHit& b) { return a.collider < b.collider; });
  return w.overlaps;
}

}  // namespace

std::span<const OverlapHit> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  impl_->runSync();
  impl_->overlaps.clear();
  physics::CastShape shape;
  if (!inWorld(center) || !circleShape(radius, shape)) return {};
  return overlapQuery(*impl_, &shape, center, layerMask);
}

std::span<const OverlapHit> PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                        uint32_t layerMask) {
  impl_->runSync();
  impl_->overlaps.clear();
  physics::CastShape shape;
  if (!inWorld(center) || !boxShape(size, angleDegrees, shape)) return {};
  return overlapQuery(*impl_, &shape, center, layerMask);
}

std::span<const OverlapHit> PhysicsWorld::overlapPointAll(Vec2 point, uint32_t layerMask) {
  impl_->runSync();
  impl_->overlaps.clear();
  if (!inWorld(point)) return {};
  return overlapQuery(*impl_, nullptr, point, layerMask);
}

}  // namespace host
