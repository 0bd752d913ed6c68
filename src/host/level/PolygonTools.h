#pragma once
// Small polygon helpers for turning editor outlines into physics-friendly pieces: the physics
// library wants convex polygons of at most 8 points with no points welded together, and asserts
// (aborts) otherwise, so every outline goes through here first.
//
// "Counter-clockwise" means positive signed area in the coordinates given (x right, y up gives
// the usual sense; in y-down pixel coordinates it looks clockwise on screen).
#include <cstddef>
#include <vector>

#include "host/core/Math.h"

namespace host::polygon {

using Points = std::vector<Vec2>;

// Outlines with more points than this are refused (splitting them would be slow and no tile needs it).
constexpr size_t kMaxOutlinePoints = 256;
// The physics library's limit on polygon points.
constexpr size_t kMaxPieceVertices = 8;

float signedArea(const Points& pts);
void makeCounterClockwise(Points& pts);

// Drops points closer than `weld` to the previous one and points that lie within `flat` of the
// line through their neighbours (collinear or zero-width spikes), until none is left to drop.
void simplify(Points& pts, float weld, float flat);

// Strictly convex and counter-clockwise (after simplify).
bool isConvex(const Points& pts);
// Splits a simple outline (either winding) into convex counter-clockwise pieces of at most
// maxVertices points each; the pieces cover exactly the outline. False if the outline is
// degenerate (under 3 points after simplify, no area) or crosses itself. Concave outlines are
// cut by the physics' splitter (host/physics/ConvexSplit.h), so there is one such algorithm.
bool convexPieces(Points pts, size_t maxVertices, float weld, float flat, std::vector<Points>& out);

// Joins counter-clockwise convex pieces that share a whole edge (same end points within the
// key grid of `keyStep`) whenever the union is convex with at most maxVertices points, until no
// more can be joined. The union covers exactly the two pieces, so nothing changes shape.
void mergeConvex(std::vector<Points>& pieces, size_t maxVertices, float weld, float flat, float keyStep);

}  // namespace host::polygon
