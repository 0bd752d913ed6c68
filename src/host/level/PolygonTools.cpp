/*
 * Turns arbitrary outlines into convex counter-clockwise pieces and joins neighbouring pieces back
 * into larger ones. convexPieces cleans the outline with simplify, fixes its winding, and then
 * either passes it on whole or hands it to the physics splitter. mergeConvex works on such pieces:
 * it finds neighbours through a map of directed edges, and runs simplify and isConvex on each
 * union before accepting it. The winding matters throughout, since the convexity test and the edge
 * matching both rely on counter-clockwise order.
 */
#include "host/level/PolygonTools.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "host/physics/ConvexSplit.h"

namespace host::polygon {

// Shoelace sum, kept in double so that large coordinates do not swamp a small area. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; reversed it gives -1, and an empty outline
// gives 0.
float signedArea(const Points& pts) {
  double twice = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice * 0.5);
}

void makeCounterClockwise(Points& pts) {
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
}

namespace {

float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = ab.length();
  // With a and b in the same place there is no line to measure from and the division below would
  // be by zero, so the distance to the point is used.
  if (len < 1e-12f) return Vec2::distance(p, a);
  return std::fabs(Vec2::cross(ab, p - a)) / len;
}

}  // namespace

void simplify(Points& pts, float weld, float flat) {
  // Dropping a point gives its neighbours new neighbours, which can make a point already passed
  // flat, so passes repeat until one drops nothing.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
      size_t n = pts.size();
      const Vec2& prev = pts[(i + n - 1) % n];
      const Vec2& next = pts[(i + 1) % n];
      bool welded = Vec2::distance(pts[i], prev) < weld;
      // A point on the line through its neighbours adds nothing; one whose neighbours meet is a
      // zero-width spike. Both go.
      bool flatPoint = Vec2::distance(prev, next) < weld || distanceToLine(pts[i], prev, next) < flat;
      if (welded || flatPoint) {
        // The index stays put after an erase because the following point has moved into this slot
        // and still needs its test.
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
  // What is left cannot enclose an area; callers see an empty outline.
  if (pts.size() < 3) pts.clear();
}

bool isConvex(const Points& pts) {
  size_t n = pts.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Vec2 e1 = pts[(i + 1) % n] - pts[i];
    Vec2 e2 = pts[(i + 2) % n] - pts[(i + 1) % n];
    if (Vec2::cross(e1, e2) <= 0) return false;
  }
  return true;
}

bool convexPieces(Points pts, size_t maxVertices, float weld, float flat, std::vector<Points>& out) {
  if (pts.size() > kMaxOutlinePoints) return false;
  simplify(pts, weld, flat);
  if (pts.size() < 3) return false;
  makeCounterClockwise(pts);
  // The winding is already fixed, so the area is not negative here; this refuses slivers no larger
  // than a weld-sized square.
  if (signedArea(pts) <= weld * weld) return false;
  if (isConvex(pts) && pts.size() <= maxVertices) {
    out.push_back(std::move(pts));
    return true;
  }
  // The physics' own splitter cuts concave outlines; it refuses outlines that cross themselves.
  std::vector<Points> pieces;
  std::string why;
  if (!physics::splitIntoConvex(pts, pieces, why, static_cast<int>(maxVertices))) return false;
  for (auto& piece : pieces) out.push_back(std::move(piece));
  return true;
}

namespace {

using Key = std::pair<long long, long long>;
using EdgeKey = std::pair<Key, Key>;

// Rounds to a grid so that nearly equal points compare equal as map keys: with a step of 0.01, x =
// 1.004 becomes 100.
Key keyOf(Vec2 p, float step) {
  return {std::llround(static_cast<double>(p.x) / step), std::llround(static_cast<double>(p.y) / step)};
}

// The union of two counter-clockwise pieces p and q across p's edge (k, k+1), which q has as
// (m, m+1) in the other direction.
Points joinAcross(const Points& p, size_t k, const Points& q, size_t m) {
  Points out;
  out.reserve(p.size() + q.size() - 2);
  // Starts at p's k+1 and goes round to k, then adds q without its two shared points. Two unit
  // squares side by side give six points; simplify then drops the two on the former shared edge,
  // leaving a four-point rectangle.
  for (size_t s = 0; s < p.size(); ++s) out.push_back(p[(k + 1 + s) % p.size()]);
  for (size_t s = 0; s + 2 < q.size(); ++s) out.push_back(q[(m + 2 + s) % q.size()]);
  return out;
}

}  // namespace

void mergeConvex(std::vector<Points>& pieces, size_t maxVertices, float weld, float flat, float keyStep) {
  // Directed edge -> piece owning it. A neighbour owns the same edge reversed.
  std::map<EdgeKey, size_t> edges;
  auto edgeKey = [&](const Points& p, size_t i) {
    return EdgeKey{keyOf(p[i], keyStep), keyOf(p[(i + 1) % p.size()], keyStep)};
  };
  auto addEdges = [&](size_t id) {
    for (size_t i = 0; i < pieces[id].size(); ++i) edges[edgeKey(pieces[id], i)] = id;
  };
  auto removeEdges = [&](size_t id) {
    for (size_t i = 0; i < pieces[id].size(); ++i) {
      auto it = edges.find(edgeKey(pieces[id], i));
      // If two pieces list the same directed edge, the later one owns the entry, so a piece may
      // erase only entries that still carry its id.
      if (it != edges.end() && it->second == id) edges.erase(it);
    }
  };
  for (size_t id = 0; id < pieces.size(); ++id) addEdges(id);

  for (size_t id = 0; id < pieces.size(); ++id) {
    bool joined = true;
    // After a join the piece has new edges, so its scan starts again until no neighbour fits. An
    // emptied piece is skipped.
    while (joined && !pieces[id].empty()) {
      joined = false;
      const Points& p = pieces[id];
      for (size_t k = 0; k < p.size() && !joined; ++k) {
        EdgeKey e = edgeKey(p, k);
        auto it = edges.find({e.second, e.first});
        if (it == edges.end() || it->second == id) continue;
        size_t other = it->second;
        const Points& q = pieces[other];
        size_t m = 0;
        while (m < q.size() && edgeKey(q, m) != EdgeKey{e.second, e.first}) ++m;
        if (m == q.size()) continue;
        Points joint = joinAcross(p, k, q, m);
        simplify(joint, weld, flat);
        if (joint.size() > maxVertices || !isConvex(joint)) continue;
        // The union keeps both areas; a mismatch means the pieces overlapped, which joining would hide.
        float expected = signedArea(p) + signedArea(q);
        // The tolerance is relative above an area of 1: an expected area of 256 allows a
        // difference of 0.0256.
        if (std::fabs(signedArea(joint) - expected) > 1e-4f * std::max(1.0f, expected)) continue;
        // Edge keys are computed from the points, so the old entries must go before either piece
        // changes.
        removeEdges(id);
        removeEdges(other);
        pieces[id] = std::move(joint);
        // The slot is emptied rather than erased, because the ids in the edge map are positions in
        // this vector; the empty slots are removed at the end.
        pieces[other].clear();
        addEdges(id);
        joined = true;
      }
    }
  }
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Points& p) { return p.empty(); }),
               pieces.end());
}

}  // namespace host::polygon
