#pragma once
// Private to src/host/physics: exact shape tests on top of the library's distance routine. The
// library's own overlap test counts shapes within two polygon skins (0.02 units) as touching and
// its shape cast stops short by a skin; game code that keeps characters 0.015 units off the ground
// needs the real geometry, so these use core shapes (no skin) and only a circle's true radius.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace host::physics {

// The moving shape of a circle or box cast, centred on the origin.
struct CastShape {
  b2Vec2 vertices[4];
  int32 count = 0;
  float radius = 0;
  b2Vec2 lowerBound, upperBound;  // bounds around the centre

  void setCircle(float r);
  void setBox(float halfWidth, float halfHeight, float angleRadians);
  b2DistanceProxy proxy() const;
};

struct CastResult {
  float distance = 0;  // 0: overlapping at the start
  b2Vec2 point;
  b2Vec2 normal;  // facing the caster
};

// First contact of `shape` swept from origin along the unit direction dir (zero when length is 0)
// over length units against one child of a fixture.
bool castAgainst(const CastShape& shape, b2Vec2 origin, b2Vec2 dir, float length, const b2Fixture& fixture,
                 int32 childIndex, CastResult& result);
// Whether `shape` placed at center overlaps or touches the fixture child.
bool overlaps(const CastShape& shape, b2Vec2 center, const b2Fixture& fixture, int32 childIndex);
// Whether two fixture children overlap or touch, as placed now.
bool fixturesOverlap(const b2Fixture& a, int32 childA, const b2Fixture& b, int32 childB);

}  // namespace host::physics
