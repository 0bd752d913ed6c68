#pragma once
// Outline geometry used when colliders are built: cleaning outlines and splitting concave or large
// polygons into convex pieces the simulation accepts (at most 8 vertices, no slivers). No
// simulation types here, so it can be tested on its own.
#include <span>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace host::physics {

constexpr int kMaxPieceVertices = 8;
// Points closer than this are one point. Twice the distance below which the simulation library
// merges vertices itself, so a piece that passes here never degenerates there.
constexpr float kWeldDistance = 0.005f;
constexpr float kMinPieceArea = 1e-5f;  // square units

float signedArea(std::span<const Vec2> points);

// True when the points make a counter-clockwise convex polygon of 3..maxVertices points with no
// repeated points, no collinear runs and an area the simulation can work with.
bool isUsableConvexPiece(std::span<const Vec2> piece, int maxVertices = kMaxPieceVertices);

// Splits a simple outline (either winding) into counter-clockwise convex pieces of at most
// maxVertices points. Returns false and a reason for outlines that cannot be a collider: too few
// points, non-finite numbers, no area, or an outline that crosses or touches itself.
bool splitIntoConvex(std::span<const Vec2> outline, std::vector<std::vector<Vec2>>& pieces, std::string& error,
                     int maxVertices = kMaxPieceVertices);

// Drops repeated points of a line strip (and the closing point of a loop that repeats the first).
// Returns false and a reason when fewer than 2 distinct points (3 for a loop) remain.
bool cleanChain(std::span<const Vec2> points, bool loop, std::vector<Vec2>& cleaned, std::string& error);

}  // namespace host::physics
