#include "host/level/PolygonTools.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace host::polygon {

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
  if (len < 1e-12f) return Vec2::distance(p, a);
  return std::fabs(Vec2::cross(ab, p - a)) / len;
}

}  // namespace

void simplify(Points& pts, float weld, float flat) {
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
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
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

namespace {

float orient(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - a); }

bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool segmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  if (o1 == 0 && onSegment(a, b, c)) return true;
  if (o2 == 0 && onSegment(a, b, d)) return true;
  if (o3 == 0 && onSegment(c, d, a)) return true;
  if (o4 == 0 && onSegment(c, d, b)) return true;
  return false;
}

}  // namespace

bool selfIntersects(const Points& pts) {
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a point by construction.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (segmentsTouch(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
    }
  }
  return false;
}

namespace {

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise outline.
bool triangulate(Points pts, std::vector<Points>& out) {
  while (pts.size() > 3) {
    size_t n = pts.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      if (orient(a, b, c) <= 0) continue;  // reflex corner: not an ear
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        Vec2 p = pts[k];
        if (p == a || p == b || p == c) continue;
        if (insideTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;  // only for outlines that are not simple
  }
  if (pts.size() == 3 && orient(pts[0], pts[1], pts[2]) > 0) out.push_back(pts);
  return true;
}

}  // namespace

bool convexPieces(Points pts, size_t maxVertices, float weld, float flat, std::vector<Points>& out) {
  if (pts.size() > kMaxOutlinePoints) return false;
  simplify(pts, weld, flat);
  if (pts.size() < 3) return false;
  makeCounterClockwise(pts);
  if (signedArea(pts) <= weld * weld) return false;
  if (selfIntersects(pts)) return false;
  if (isConvex(pts) && pts.size() <= maxVertices) {
    out.push_back(std::move(pts));
    return true;
  }
  std::vector<Points> triangles;
  if (!triangulate(pts, triangles)) return false;
  mergeConvex(triangles, maxVertices, weld, flat, weld);
  for (auto& t : triangles)
    if (!t.empty()) out.push_back(std::move(t));
  return true;
}

namespace {

using Key = std::pair<long long, long long>;
using EdgeKey = std::pair<Key, Key>;

Key keyOf(Vec2 p, float step) {
  return {std::llround(static_cast<double>(p.x) / step), std::llround(static_cast<double>(p.y) / step)};
}

// The union of two counter-clockwise pieces p and q across p's edge (k, k+1), which q has as
// (m, m+1) in the other direction.
Points joinAcross(const Points& p, size_t k, const Points& q, size_t m) {
  Points out;
  out.reserve(p.size() + q.size() - 2);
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
      if (it != edges.end() && it->second == id) edges.erase(it);
    }
  };
  for (size_t id = 0; id < pieces.size(); ++id) addEdges(id);

  for (size_t id = 0; id < pieces.size(); ++id) {
    bool joined = true;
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
        if (std::fabs(signedArea(joint) - expected) > 1e-4f * std::max(1.0f, expected)) continue;
        removeEdges(id);
        removeEdges(other);
        pieces[id] = std::move(joint);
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
