#pragma once
// Rotations kept as unit quaternions; Euler angles in degrees applied z, then x, then y (the usual
// game-engine order, so a y rotation of 180° mirrors a 2D character).
#include "host/core/Math.h"

namespace host {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees) {
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
  }
  static Quat euler(Vec3 e) {
    return axisAngle({0, 1, 0}, e.y) * axisAngle({1, 0, 0}, e.x) * axisAngle({0, 0, 1}, e.z);
  }
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }

  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Quat inverse() const { return {-x, -y, -z, w}; }
  Vec3 rotate(Vec3 v) const {
    // v' = v + 2w(u×v) + 2u×(u×v)
    Vec3 u{x, y, z};
    Vec3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
    return {v.x + w * t.x + (u.y * t.z - u.z * t.y), v.y + w * t.y + (u.z * t.x - u.x * t.z),
            v.z + w * t.z + (u.x * t.y - u.y * t.x)};
  }
  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const {
    // Inverse of R = Ry * Rx * Rz.
    float sinX = 2 * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sinX);
    if (std::fabs(sinX) < 0.9999f) {
      ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
      ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
      ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
      ez = 0;
    }
    auto wrap = [](float rad) {
      float d = rad * kRad2Deg;
      d = std::fmod(d, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 359.9995f) d = 0;
      return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
};

}  // namespace host
