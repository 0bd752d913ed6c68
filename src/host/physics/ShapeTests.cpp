#include "host/physics/detail/ShapeTests.h"

#include <algorithm>
#include <cmath>

namespace host::physics {
namespace {

// Closer than this counts as touching (units). Well below any gap the game keeps on purpose.
constexpr float kTouchDistance = 1e-5f;
// Once the gap is this small the last step is taken in one straight extrapolation.
constexpr float kConvergedGap = 2e-4f;
constexpr int kMaxIterations = 32;

// The shape's exact outline: polygons and edges without the library's collision skin.
b2DistanceProxy exactProxy(const b2Shape& shape, int32 childIndex) {
  b2DistanceProxy proxy;
  proxy.Set(&shape, childIndex);
  if (shape.GetType() != b2Shape::e_circle) proxy.m_radius = 0;
  return proxy;
}

// Transform of a fixture's body relative to `origin`: small coordinates near the query keep the
// distance routine's witness points precise far from the world origin.
b2Transform relativeTo(const b2Fixture& fixture, b2Vec2 origin) {
  b2Transform xf = fixture.GetBody()->GetTransform();
  xf.p -= origin;
  return xf;
}

float distanceBetween(b2DistanceInput& input) {
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

}  // namespace

void CastShape::setCircle(float r) {
  vertices[0].SetZero();
  count = 1;
  radius = r;
  lowerBound.Set(-r, -r);
  upperBound.Set(r, r);
}

void CastShape::setBox(float halfWidth, float halfHeight, float angleRadians) {
  const b2Rot q(angleRadians);
  const b2Vec2 corners[4] = {
      {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
  count = 4;
  radius = 0;
  lowerBound.Set(FLT_MAX, FLT_MAX);
  upperBound.Set(-FLT_MAX, -FLT_MAX);
  for (int i = 0; i < 4; ++i) {
    vertices[i] = b2Mul(q, corners[i]);
    lowerBound = b2Min(lowerBound, vertices[i]);
    upperBound = b2Max(upperBound, vertices[i]);
  }
}

b2DistanceProxy CastShape::proxy() const {
  b2DistanceProxy p;
  p.Set(vertices, count, radius);
  return p;
}

bool castAgainst(const CastShape& shape, b2Vec2 origin, b2Vec2 dir, float length, const b2Fixture& fixture,
                 int32 childIndex, CastResult& result) {
  b2DistanceInput input;
  input.proxyA = shape.proxy();
  input.proxyB = exactProxy(*fixture.GetShape(), childIndex);
  input.transformB = relativeTo(fixture, origin);
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;

  // Conservative advancement: the gap along the closest-point normal cannot close faster than the
  // cast's speed along that normal, so stepping by gap / closing speed never passes the contact.
  float t = 0;
  b2Vec2 normal = -dir, point = origin;
  float gap = 0;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    input.transformA.Set(t * dir, 0.0f);
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    gap = output.distance;
    if (gap <= kTouchDistance) {
      if (iteration == 0) {
        result = CastResult{0, origin, -dir};
        return true;
      }
      break;
    }
    b2Vec2 n = output.pointB - output.pointA;
    n *= 1.0f / gap;
    const float closing = b2Dot(dir, n);
    if (closing <= 1e-6f) return false;  // moving away or sliding past: never closer
    t += gap / closing;
    if (t > length) return false;
    normal = -n;
    point = output.pointB + origin;
    if (gap <= kConvergedGap) {
      gap = 0;
      break;
    }
  }
  if (gap > b2_linearSlop) return false;  // still far after every iteration: a grazing miss
  result = CastResult{t, point, normal};
  return true;
}

bool overlaps(const CastShape& shape, b2Vec2 center, const b2Fixture& fixture, int32 childIndex) {
  b2DistanceInput input;
  input.proxyA = shape.proxy();
  input.proxyB = exactProxy(*fixture.GetShape(), childIndex);
  input.transformA.SetIdentity();
  input.transformB = relativeTo(fixture, center);
  input.useRadii = true;
  return distanceBetween(input) <= kTouchDistance;
}

namespace {

// The simple shapes most trigger contacts involve: unrotated rectangles (tiles, pick-ups,
// character boxes) and circles. Anything else goes through the general distance routine.
struct SimpleShape {
  enum Kind { Other, Box, Circle } kind = Other;
  b2AABB box;
  b2Vec2 center;
  float radius = 0;
};

SimpleShape classify(const b2Shape& shape, const b2Transform& xf) {
  SimpleShape s;
  s.box.lowerBound.SetZero();
  s.box.upperBound.SetZero();
  s.center.SetZero();
  if (shape.GetType() == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(shape);
    s.kind = SimpleShape::Circle;
    s.center = b2Mul(xf, circle.m_p);
    s.radius = circle.m_radius;
    return s;
  }
  if (shape.GetType() != b2Shape::e_polygon || xf.q.s != 0 || xf.q.c != 1) return s;
  const auto& poly = static_cast<const b2PolygonShape&>(shape);
  if (poly.m_count != 4) return s;
  for (int32 i = 0; i < 4; ++i) {
    if (poly.m_normals[i].x != 0 && poly.m_normals[i].y != 0) return s;
  }
  s.kind = SimpleShape::Box;
  s.box.lowerBound =
      b2Min(b2Min(poly.m_vertices[0], poly.m_vertices[1]), b2Min(poly.m_vertices[2], poly.m_vertices[3])) + xf.p;
  s.box.upperBound =
      b2Max(b2Max(poly.m_vertices[0], poly.m_vertices[1]), b2Max(poly.m_vertices[2], poly.m_vertices[3])) + xf.p;
  return s;
}

bool boxesTouch(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x <= b.upperBound.x + kTouchDistance && b.lowerBound.x <= a.upperBound.x + kTouchDistance &&
         a.lowerBound.y <= b.upperBound.y + kTouchDistance && b.lowerBound.y <= a.upperBound.y + kTouchDistance;
}

bool circleTouchesBox(b2Vec2 center, float radius, const b2AABB& box) {
  const b2Vec2 nearest = b2Clamp(center, box.lowerBound, box.upperBound);
  const float reach = radius + kTouchDistance;
  return b2DistanceSquared(center, nearest) <= reach * reach;
}

}  // namespace

bool fixturesOverlap(const b2Fixture& a, int32 childA, const b2Fixture& b, int32 childB) {
  const b2Shape& shapeA = *a.GetShape();
  const b2Shape& shapeB = *b.GetShape();
  const b2Transform& xfA = a.GetBody()->GetTransform();
  const b2Transform& xfB = b.GetBody()->GetTransform();
  // Exact answers for the common pairs without the general distance routine.
  const SimpleShape sa = classify(shapeA, xfA), sb = classify(shapeB, xfB);
  using K = SimpleShape::Kind;
  if (sa.kind == K::Box && sb.kind == K::Box) return boxesTouch(sa.box, sb.box);
  if (sa.kind == K::Circle && sb.kind == K::Box) return circleTouchesBox(sa.center, sa.radius, sb.box);
  if (sa.kind == K::Box && sb.kind == K::Circle) return circleTouchesBox(sb.center, sb.radius, sa.box);
  if (sa.kind == K::Circle && sb.kind == K::Circle) {
    const float reach = sa.radius + sb.radius + kTouchDistance;
    return b2DistanceSquared(sa.center, sb.center) <= reach * reach;
  }

  const b2Vec2 origin = xfA.p;
  b2DistanceInput input;
  input.proxyA = exactProxy(shapeA, childA);
  input.proxyB = exactProxy(shapeB, childB);
  input.transformA = relativeTo(a, origin);
  input.transformB = relativeTo(b, origin);
  input.useRadii = true;
  return distanceBetween(input) <= kTouchDistance;
}

}  // namespace host::physics
