#include "player/PlatformPath.h"

#include <algorithm>
#include <cmath>

using namespace host;

namespace platformpath {

float Ease(float x, float easeAmount) {
  const float a = std::max(easeAmount, 0.0f) + 1;
  const float xa = std::pow(x, a);
  return xa / (xa + std::pow(1 - x, a));
}

Step Advance(const std::vector<Vec3>& g, int from, float percent, float travel, float easeAmount) {
  const int n = static_cast<int>(g.size());
  Step s;
  s.from = ((from % n) + n) % n;
  s.to = (s.from + 1) % n;
  const Vec3 a = g[static_cast<size_t>(s.from)];
  const Vec3 b = g[static_cast<size_t>(s.to)];
  const float distance = (b - a).length();
  s.percent = distance > 0 ? std::clamp(percent + travel / distance, 0.0f, 1.0f) : 1.0f;
  const float eased = std::clamp(Ease(s.percent, easeAmount), 0.0f, 1.0f);
  s.position = a + (b - a) * eased;
  s.arrived = s.percent >= 1;
  return s;
}

bool IsUsable(const std::vector<Vec3>& g) {
  for (size_t i = 1; i < g.size(); ++i)
    if (g[i] != g[0]) return true;
  return false;
}

}  // namespace platformpath

#include "host/core/Log.h"

namespace platformpath {

void TakeMapPoints(std::vector<Vec2>& points, std::vector<Vec3>& localWaypoints, Vec3 position) {
  if (points.empty()) return;
  localWaypoints.clear();
  for (Vec2 p : points) localWaypoints.push_back({p.x - position.x, p.y - position.y, 0});
  points.clear();
}

bool BuildGlobal(const std::vector<Vec3>& localWaypoints, Vec3 position, std::vector<Vec3>& out,
                 const std::string& who) {
  out.clear();
  for (const Vec3& w : localWaypoints) out.push_back(w + position);
  if (IsUsable(out)) return true;
  Log::error(who + ": the path needs at least two different waypoints (it has " +
             std::to_string(localWaypoints.size()) + "); the platform stands still");
  return false;
}

}  // namespace platformpath
