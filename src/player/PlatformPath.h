#pragma once
// The waypoint travel both moving platforms share. A frame's step is worked out without touching
// the platform's path state; the platform commits it only when it really moves that frame, so a
// platform that holds still (stopped, unridden, or blocked by a passenger terrain stops) neither
// advances along its path nor arrives anywhere.
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace platformpath {

// Eases progress x (0..1): with a = easeAmount + 1, x^a / (x^a + (1 - x)^a). Negative amounts
// are read as 0 (linear): x^a with a <= 0 is not defined at 0.
float Ease(float x, float easeAmount);

// One frame's travel from waypoint `from` towards the next, as it would be.
struct Step {
  host::Vec3 position;  // where the platform would stand
  int from = 0;         // the segment's start (taken modulo the waypoint count)
  int to = 0;           // the segment's end
  float percent = 0;    // progress along the segment after this frame, 0..1
  bool arrived = false; // the segment's end was reached this frame
};

// `travel` is this frame's distance (speed times frame time). A segment of zero length counts as
// arrived at once. `g` must hold at least two waypoints.
Step Advance(const std::vector<host::Vec3>& g, int from, float percent, float travel, float easeAmount);

// Whether a path can be travelled: at least two different waypoints.
bool IsUsable(const std::vector<host::Vec3>& g);

}  // namespace platformpath

namespace platformpath {
// Map data: a polyline's points (world units) become waypoints relative to `position`, z 0. The
// points are then cleared, so a copy of the platform does not take them again.
void TakeMapPoints(std::vector<host::Vec2>& points, std::vector<host::Vec3>& localWaypoints, host::Vec3 position);
// The waypoints in world coordinates. Returns false, with one error line naming `who`, when the
// path has fewer than two different waypoints: such a platform stands still.
bool BuildGlobal(const std::vector<host::Vec3>& localWaypoints, host::Vec3 position, std::vector<host::Vec3>& out,
                 const std::string& who);
}  // namespace platformpath
