// Ray, line, shape-cast and overlap queries. Queries walk our own per-layer structures rather than
// the library's single broadphase, so colliders on layers the mask leaves out cost nothing (levels
// share the world with hundreds of moving characters that ground rays never want). Each layer has
// a grid for the colliders of static bodies at rest and a tree for the rest: a static body placed
// by the caller moves to the tree at once and back to the grid once it has stayed put for a while,
// so a walker is re-filed in the tree as it goes while the ground never is, and a short ray costs
// the same on any length of level. Both feed the same exact tests, so where a collider sits never
// changes an answer. The trigger setting is checked before any exact shape test, and every result
// lands in a reused buffer: no heap allocation once the buffers have grown.
#include <algorithm>
#include <bit>
#include <cfloat>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/detail/ShapeTests.h"
#include "host/physics/detail/WorldImpl.h"

namespace host {

using physics::BodySlot;
using physics::ColliderSlot;
using physics::finite;
using physics::fromB2;
using physics::inWorld;
using physics::toB2;

namespace {

// A ray of no given length still has to end somewhere; this is far beyond any level.
constexpr float kUnlimitedDistance = 1e5f;
// A static body that stays put this many steps (half a second) is queried through the grids again.
constexpr uint32_t kSettleSteps = 30;
// Moves longer than this (units) are jumps, not walking: they stretch no query-tree box.
constexpr float kLongestPredictedMove = 0.5f;
// A moving collider's tree box is stretched ahead of it by this many times its last move (on top
// of the tree's own factor), so a walker is re-filed every few frames instead of every other.
constexpr float kMovePrediction = 2.0f;

// Whether a tree entry's padded box can stay as it is for a fixture now at `box`. The library's
// own test re-files a walker every few frames because it finds the box left behind it too long;
// here a box may stay while it holds the fixture and is at most twice as loose as a freshly
// stretched one would be.
bool stillFits(const b2AABB& treeBox, const b2AABB& box, b2Vec2 predicted) {
  if (!treeBox.Contains(box)) return false;
  const b2Vec2 loose = (treeBox.upperBound - treeBox.lowerBound) - (box.upperBound - box.lowerBound);
  const float fresh = 2 * b2_aabbExtension;
  return loose.x <= 2 * (fresh + b2_aabbMultiplier * std::fabs(predicted.x)) &&
         loose.y <= 2 * (fresh + b2_aabbMultiplier * std::fabs(predicted.y));
}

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

void PhysicsWorld::Impl::dropQueryProxies(ColliderSlot& c) {
  if (c.queryProxies.empty()) return;
  const auto layer = static_cast<size_t>(c.queryLayer);
  for (int32 proxy : c.queryProxies) {
    if (proxy >= 0) {
      queryTrees[layer]->DestroyProxy(proxy);
      --queryTreeProxies[layer];
    } else {
      queryGrids[layer]->remove(-1 - proxy);
    }
  }
  c.queryProxies.clear();
}

void PhysicsWorld::Impl::syncQueryProxies(uint32_t colliderIndex, b2Vec2 moved) {
  ColliderSlot& c = colliders[colliderIndex];
  if (!colliderActive(c)) {
    if (c.alive) dropQueryProxies(c);
    return;
  }
  const bool grid = bodies[c.body].settled;
  if (c.queryProxies.size() == c.fixtures.size() && c.queryLayer == c.layer && c.queryGrid == grid) {
    // A settled body has not moved since its entries were made.
    if (grid) return;
    // Same fixtures in the same tree: only their place can have changed. A jump (a teleport, a
    // respawn) predicts nothing about the next move and would only leave a long box behind.
    if (b2Dot(moved, moved) > kLongestPredictedMove * kLongestPredictedMove) moved.SetZero();
    b2DynamicTree& tree = *queryTrees[static_cast<size_t>(c.layer)];
    // The library keeps each fixture's box current as its body moves (for a simulated body it also
    // spans the last step's sweep, which only makes it a little larger): no need to recompute it.
    const b2Vec2 predicted = kMovePrediction * moved;
    for (size_t i = 0; i < c.fixtures.size(); ++i) {
      const b2AABB& box = c.fixtures[i]->GetAABB(0);
      if (stillFits(tree.GetFatAABB(c.queryProxies[i]), box, predicted)) continue;
      tree.MoveProxy(c.queryProxies[i], box, predicted);
    }
    return;
  }
  dropQueryProxies(c);
  const auto layer = static_cast<size_t>(c.layer);
  if (!queryTrees[layer]) {
    queryTrees[layer] = std::make_unique<b2DynamicTree>();
    queryGrids[layer] = std::make_unique<physics::StaticGrid>();
    queryTreeLayers |= 1u << c.layer;
  }
  for (b2Fixture* f : c.fixtures) {
    // A fixture too large for the grid stays in the tree even while its body is settled.
    if (int32 entry = grid ? queryGrids[layer]->add(f->GetAABB(0), f) : -1; entry >= 0) {
      c.queryProxies.push_back(-1 - entry);
    } else {
      c.queryProxies.push_back(queryTrees[layer]->CreateProxy(f->GetAABB(0), f));
      ++queryTreeProxies[layer];
    }
  }
  c.queryLayer = c.layer;
  c.queryGrid = grid;
}

void PhysicsWorld::Impl::syncBodyQueryProxies(BodySlot& b, b2Vec2 moved) {
  for (uint32_t ci : b.colliders) syncQueryProxies(ci, moved);
}

void PhysicsWorld::Impl::unsettle(uint32_t bodyIndex) {
  BodySlot& b = bodies[bodyIndex];
  b.placedAtStep = stepCount;
  b.settled = false;
  if (b.type == BodyType::Static && !b.waitingToSettle) {
    b.waitingToSettle = true;
    unsettled.push_back(bodyIndex);
  }
}

void PhysicsWorld::Impl::settleBodies() {
  for (size_t k = 0; k < unsettled.size();) {
    BodySlot& b = bodies[unsettled[k]];
    bool waits = b.alive && b.type == BodyType::Static && !b.settled;
    if (waits && stepCount - b.placedAtStep >= kSettleSteps) {
      b.settled = true;
      syncBodyQueryProxies(b);
      waits = false;
    }
    if (waits) {
      ++k;
      continue;
    }
    b.waitingToSettle = false;
    unsettled[k] = unsettled.back();
    unsettled.pop_back();
  }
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

// Calls visit(layer) for every layer in the mask that has colliders, lowest layer first, until
// visit answers false.
template <class Visit>
void forEachQueryLayer(Impl& w, uint32_t mask, Visit&& visit) {
  for (uint32_t layers = mask & w.queryTreeLayers; layers != 0; layers &= layers - 1) {
    if (!visit(static_cast<size_t>(std::countr_zero(layers)))) return;
  }
}

// Hands a visitor the fixture behind a tree's or a grid's proxy: the visitors below see fixtures
// only, so both structures answer through the same exact tests.
template <class Index, class Visitor>
struct FixtureFeed {
  const Index& index;
  Visitor& visitor;
  const b2Fixture& fixture(int32 proxyId) const { return *static_cast<const b2Fixture*>(index.userData(proxyId)); }
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) { return visitor.ray(input, fixture(proxyId)); }
  bool QueryCallback(int32 proxyId) { return visitor.overlap(fixture(proxyId)); }
};
// b2DynamicTree names it GetUserData.
struct TreeIndex {
  const b2DynamicTree& tree;
  void* userData(int32 proxyId) const { return tree.GetUserData(proxyId); }
};

// Walks the layer's grid and then its tree, as the visitor's ray or area query.
template <class Visitor>
void rayCastLayer(Impl& w, size_t layer, Visitor& visitor, const b2RayCastInput& input) {
  FixtureFeed<physics::StaticGrid, Visitor> fromGrid{*w.queryGrids[layer], visitor};
  w.queryGrids[layer]->rayCast(&fromGrid, input);
  if (visitor.done() || w.queryTreeProxies[layer] == 0) return;
  b2RayCastInput rest = input;
  rest.maxFraction = visitor.maxFraction(input.maxFraction);
  TreeIndex index{*w.queryTrees[layer]};
  FixtureFeed<TreeIndex, Visitor> fromTree{index, visitor};
  w.queryTrees[layer]->RayCast(&fromTree, rest);
}

template <class Visitor>
void queryLayer(Impl& w, size_t layer, Visitor& visitor, const b2AABB& box) {
  FixtureFeed<physics::StaticGrid, Visitor> fromGrid{*w.queryGrids[layer], visitor};
  w.queryGrids[layer]->query(&fromGrid, box);
  if (w.queryTreeProxies[layer] == 0) return;
  TreeIndex index{*w.queryTrees[layer]};
  FixtureFeed<TreeIndex, Visitor> fromTree{index, visitor};
  w.queryTrees[layer]->Query(&fromTree, box);
}

uint32_t colliderOf(const b2Fixture& fixture) {
  return static_cast<uint32_t>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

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
  b2Vec2 origin, dir;
  float length;
  bool nearestOnly;
  float nearest = 1.0f;  // fraction of the nearest hit so far, across layers

  // Once a nearest-only cast has a hit at its origin nothing can come nearer.
  bool done() const { return nearestOnly && nearest == 0; }
  // How far the rest of the cast still has to look.
  float maxFraction(float current) const { return nearestOnly ? std::min(current, nearest) : current; }

  float ray(const b2RayCastInput& input, const b2Fixture& fixture) {
    const uint32_t colliderIndex = colliderOf(fixture);
    if (!hits.accepts(hits.w.colliders[colliderIndex])) return input.maxFraction;
    const b2Shape* shape = fixture.GetShape();
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    // The library does not report a ray that starts inside a shape; the game wants it at 0.
    if (shape->GetType() != b2Shape::e_edge && insideAabb(fixture.GetAABB(0), origin) && shape->TestPoint(xf, origin)) {
      hits.add(colliderIndex, 0, 0, origin, -dir);
      nearest = 0;
      return nearestOnly ? 0.0f : input.maxFraction;
    }
    b2RayCastOutput output;
    if (!shape->RayCast(&output, input, xf, 0)) return input.maxFraction;
    // Distance from the fraction, point from the distance: both keep their precision on long rays.
    const float distance = output.fraction * length;
    hits.add(colliderIndex, distance, output.fraction, origin + distance * dir, output.normal);
    nearest = std::min(nearest, output.fraction);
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
  RayCastVisitor visitor{hits, input.p1, dir, length, nearestOnly};
  forEachQueryLayer(w, mask, [&](size_t layer) {
    rayCastLayer(w, layer, visitor, input);
    // Later layers only need to beat the nearest hit found so far; a hit at the origin ends it.
    input.maxFraction = visitor.maxFraction(input.maxFraction);
    return !visitor.done();
  });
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
  const physics::CastShape& shape;
  b2Vec2 origin, dir;
  float length;

  bool overlap(const b2Fixture& fixture) {
    const uint32_t colliderIndex = colliderOf(fixture);
    if (!hits.accepts(hits.w.colliders[colliderIndex])) return true;
    physics::CastResult result;
    if (!physics::castAgainst(shape, origin, dir, length, fixture, 0, result)) return true;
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
  ShapeCastVisitor visitor{hits, shape, start, dir, length};
  forEachQueryLayer(w, mask, [&](size_t layer) {
    queryLayer(w, layer, visitor, swept);
    return true;
  });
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
  uint32_t mask;
  uint32_t stamp;
  const physics::CastShape* shape;  // null: a point test
  b2Vec2 center;

  bool overlap(const b2Fixture& fixture) {
    const uint32_t colliderIndex = colliderOf(fixture);
    ColliderSlot& c = w.colliders[colliderIndex];
    if (c.queryStamp == stamp || !((mask >> c.layer) & 1u) || (c.trigger && !w.hitTriggers)) return true;
    const bool overlapping = shape ? physics::overlaps(*shape, center, fixture, 0)
                                   : fixture.GetShape()->TestPoint(fixture.GetBody()->GetTransform(), center);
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
  OverlapVisitor visitor{w, mask, w.nextQueryStamp(), shape, c};
  forEachQueryLayer(w, mask, [&](size_t layer) {
    queryLayer(w, layer, visitor, box);
    return true;
  });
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
