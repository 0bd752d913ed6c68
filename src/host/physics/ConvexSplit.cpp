/*
 * Checks and cleans outlines, then cuts them into small convex counter-clockwise pieces.
 * splitIntoConvex drops redundant points, fixes the winding and refuses self-crossing outlines, in
 * that order, since the later steps rely on the earlier ones. A convex outline is cut as a fan;
 * another is ear-clipped into triangles of point indices, which are merged again while they stay
 * convex and small enough. isUsableConvexPiece has the last word on each piece. cleanChain is a
 * separate, lighter path for open or closed edge chains.
 */
#include "host/physics/ConvexSplit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace host::physics {
namespace {

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Turn at b going a -> b -> c: positive for a left (convex, counter-clockwise) turn.
float turn(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - b); }

// Nearly straight: the sine of the turn angle is below ~1e-4 (a hundredth of a degree).
bool straight(Vec2 a, Vec2 b, Vec2 c) {
  // The cross product is the sine times both lengths, so scaling the limit by them makes the test
  // independent of size. A zero-length edge gives 0 <= 0 and counts as straight, and so does a
  // spike that turns right back on itself.
  return std::fabs(turn(a, b, c)) <= 1e-4f * (b - a).length() * (c - b).length();
}

// Removes repeated neighbours (closing pair included) and points on a straight run.
void cleanOutline(std::vector<Vec2>& pts) {
  // Passes repeat until one removes nothing, because each removal gives the points beside it new
  // neighbours. A result of fewer than 3 points means the outline was degenerate.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const size_t n = pts.size();
      Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
      if (Vec2::distance(prev, cur) < kWeldDistance || straight(prev, cur, next)) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Stays on this index, which now holds the next point. At 0 the unsigned value wraps and
        // the loop's increment brings it back to 0.
        --i;
      }
    }
  }
}

// Twice the signed area of triangle abc: positive when c lies left of the line a to b, 0 when it
// is on it.
float orient(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - a); }

bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
  // Only a bounding-box test, so it is meaningful just for a p already known to lie on the line
  // through a and b. segmentsMeet calls it only after orient gave 0.
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Segments ab and cd share any point (touching counts).
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
  // A true crossing needs the ends of each segment strictly on opposite sides of the other. The
  // four checks after it catch touching ends and overlap along one line.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  if (d1 == 0 && onSegment(c, d, a)) return true;
  if (d2 == 0 && onSegment(c, d, b)) return true;
  if (d3 == 0 && onSegment(a, b, c)) return true;
  if (d4 == 0 && onSegment(a, b, d)) return true;
  return false;
}

// Compares each pair of edges that are not neighbours, so the cost grows with the square of the
// point count. A triangle has no such pair and passes.
bool selfIntersects(const std::vector<Vec2>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a vertex by construction.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (segmentsMeet(a, b, pts[j], pts[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool isConvex(const std::vector<Vec2>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // Looks at one corner at a time and demands a strict left turn. An outline that winds round
    // twice would pass as well, which is why splitIntoConvex rules out crossings beforehand.
    if (turn(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) <= 0) return false;
  }
  return true;
}

bool insideOrOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Expects a, b, c counter-clockwise. Points on the border count as inside, so earClip does not
  // cut an ear whose edge touches another vertex.
  return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into triangles (as index triples).
bool earClip(const std::vector<Vec2>& pts, std::vector<std::vector<int>>& triangles) {
  std::vector<int> ring(pts.size());
  std::iota(ring.begin(), ring.end(), 0);
  // Each round cuts off one ear and starts over on the smaller ring, so 5 points give two ears and
  // the last triangle, 3 in all. Needs at least 3 points.
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (turn(a, b, c) <= 0) continue;  // reflex corner: not an ear
      bool empty = true;
      for (int j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        if (insideOrOnTriangle(pts[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    // No corner qualified, so another round would find the same. The triangles gathered so far do
    // not cover the polygon.
    if (!clipped) return false;
  }
  triangles.push_back(ring);
  return true;
}

std::vector<Vec2> toPoints(const std::vector<int>& poly, const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  out.reserve(poly.size());
  for (int i : poly) out.push_back(pts[i]);
  return out;
}

// Joins poly and other across their shared edge when poly has a->b and other has b->a.
bool tryMerge(const std::vector<int>& poly, const std::vector<int>& other, const std::vector<Vec2>& pts,
              int maxVertices, std::vector<int>& merged) {
  const size_t n = poly.size(), m = other.size();
  for (size_t i = 0; i < n; ++i) {
    int a = poly[i], b = poly[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      // Both polygons run counter-clockwise, so an edge they share appears in opposite directions.
      // With {0,1,2} and {0,2,3} the match is 2->0 against 0->2, and the merged ring is {0,1,2,3}.
      if (other[j] != b || other[(j + 1) % m] != a) continue;
      merged.clear();
      // poly from b round to a, then other's vertices strictly between a and b.
      for (size_t k = 0; k < n; ++k) merged.push_back(poly[(i + 1 + k) % n]);
      for (size_t k = 2; k < m; ++k) merged.push_back(other[(j + k) % m]);
      // The shared edge's ends may now sit on straight runs: drop them.
      for (size_t k = 0; k < merged.size() && merged.size() > 3; ++k) {
        size_t s = merged.size();
        if (straight(pts[merged[(k + s - 1) % s]], pts[merged[k]], pts[merged[(k + 1) % s]])) {
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(k));
          --k;
        }
      }
      // Checked after the straight points are gone, so that they do not use up the limit. On
      // false, merged may hold a rejected ring and must not be used.
      if (static_cast<int>(merged.size()) > maxVertices) return false;
      return isConvex(toPoints(merged, pts));
    }
  }
  return false;
}

}  // namespace

float signedArea(std::span<const Vec2> points) {
  // Summed in double because the products of large coordinates nearly cancel: around (1000, 1000)
  // they are near a million, where a float has steps of 0.0625. Counter-clockwise outlines come
  // out positive.
  double twice = 0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice * 0.5);
}

bool isUsableConvexPiece(std::span<const Vec2> piece, int maxVertices) {
  const size_t n = piece.size();
  if (n < 3 || static_cast<int>(n) > maxVertices) return false;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = piece[(i + n - 1) % n], b = piece[i], c = piece[(i + 1) % n];
    if (!finitePoint(b) || Vec2::distance(a, b) < kWeldDistance) return false;
    if (turn(a, b, c) <= 0 || straight(a, b, c)) return false;
    for (size_t j = i + 1; j < n; ++j) {
      // Compares with all later points, not just the neighbour, to catch a piece so thin that
      // opposite corners nearly meet.
      if (Vec2::distance(b, piece[j]) < kWeldDistance) return false;
    }
  }
  return signedArea(piece) >= kMinPieceArea;
}

bool splitIntoConvex(std::span<const Vec2> outline, std::vector<std::vector<Vec2>>& pieces, std::string& error,
                     int maxVertices) {
  pieces.clear();
  // With 2 the fan below would advance by 0 and not end.
  if (maxVertices < 3) maxVertices = 3;
  if (outline.size() < 3) {
    error = "polygon needs at least 3 points, got " + std::to_string(outline.size());
    return false;
  }
  for (Vec2 p : outline) {
    if (!finitePoint(p)) {
      error = "polygon has a non-finite point";
      return false;
    }
  }
  std::vector<Vec2> pts(outline.begin(), outline.end());
  cleanOutline(pts);
  if (pts.size() < 3 || std::fabs(signedArea(pts)) < kMinPieceArea) {
    error = "polygon has no area (its points are repeated or on one line)";
    return false;
  }
  // Convexity, ear clipping and merging all take a left turn as convex, so clockwise outlines are
  // reversed first.
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (selfIntersects(pts)) {
    error = "polygon outline crosses or touches itself";
    return false;
  }

  if (isConvex(pts)) {
    // A fan from the first point keeps every piece convex.
    const int n = static_cast<int>(pts.size());
    // Each fan piece starts with the last point of the one before, so they share a diagonal. With
    // 12 points and a limit of 8 the pieces are 0,1..7 and 0,7..11.
    for (int start = 1; start < n - 1; start += maxVertices - 2) {
      std::vector<Vec2> piece{pts[0]};
      for (int k = start; k < n && k < start + maxVertices - 1; ++k) piece.push_back(pts[k]);
      if (piece.size() >= 3) pieces.push_back(std::move(piece));
    }
  } else {
    std::vector<std::vector<int>> polys;
    if (!earClip(pts, polys)) {
      error = "polygon outline could not be split into convex pieces";
      return false;
    }
    // Join triangles back into larger convex pieces while they stay within the vertex limit.
    std::vector<int> merged;
    // Takes the first pair that fits and searches again from the start, since a join can open up
    // new ones. The outcome is not necessarily the smallest number of pieces.
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < polys.size() && !joined; ++i) {
        for (size_t j = i + 1; j < polys.size() && !joined; ++j) {
          if (tryMerge(polys[i], polys[j], pts, maxVertices, merged)) {
            polys[i] = merged;
            polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
            joined = true;
          }
        }
      }
    }
    for (const auto& poly : polys) pieces.push_back(toPoints(poly, pts));
  }

  // Slivers left by nearly touching outlines carry no real area; the simulation rejects them.
  std::erase_if(pieces, [&](const std::vector<Vec2>& piece) { return !isUsableConvexPiece(piece, maxVertices); });
  // Dropping some pieces is not a failure; only losing all of them is.
  if (pieces.empty()) {
    error = "polygon has no usable area";
    return false;
  }
  return true;
}

bool cleanChain(std::span<const Vec2> points, bool loop, std::vector<Vec2>& cleaned, std::string& error) {
  cleaned.clear();
  for (Vec2 p : points) {
    if (!finitePoint(p)) {
      error = "edge chain has a non-finite point";
      return false;
    }
    // Measured from the last point kept, not the last one read: of points at 0, 0.003 and 0.006
    // the middle one goes and the third stays. Points on a straight run are kept, unlike in
    // cleanOutline.
    if (cleaned.empty() || Vec2::distance(cleaned.back(), p) >= kWeldDistance) cleaned.push_back(p);
  }
  if (loop) {
    while (cleaned.size() > 1 && Vec2::distance(cleaned.back(), cleaned.front()) < kWeldDistance) cleaned.pop_back();
  }
  // Only neighbours were compared, so a chain that comes back to an earlier point later on counts
  // that point twice.
  const size_t needed = loop ? 3 : 2;
  if (cleaned.size() < needed) {
    error = std::string(loop ? "edge loop" : "edge chain") + " needs at least " + std::to_string(needed) +
            " distinct points, got " + std::to_string(cleaned.size());
    return false;
  }
  return true;
}

}  // namespace host::physics
