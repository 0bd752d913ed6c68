/*
 * Small value types for 2D and 3D vectors, colours and rectangles, plus the scalar helpers that go
 * with them. Each operation works on copies and returns a new value, apart from the compound
 * assignments, so nothing here shares state. Vec2 and Vec3 convert into each other implicitly,
 * which lets a Vec3 go straight into the Vec2 helpers at the cost of its z.
 */
#pragma once
// Plain value types shared by the whole engine layer and the game: x points right, y up,
// angles in degrees unless a name says radians.
#include <algorithm>
#include <cmath>

namespace host {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  // A vector of length 1e-6 or less gives (0, 0) instead of dividing by almost nothing, so callers
  // can't count on a unit result.
  Vec2 normalized() const { float l = length(); return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{}; }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when b lies counterclockwise from a: (1, 0) with (0, 1) gives 1, and swapping them
  // gives -1.
  static constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  // t isn't clamped, so values outside 0 to 1 run past the ends.
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Unsigned angle between two directions, in degrees.
  static float angle(Vec2 a, Vec2 b) {
    // One root of the product replaces two separate lengths: for (3, 4) and (0, 2) it is sqrt(25 *
    // 4) = 10, the dot product is 8, and acos(0.8) is about 36.9 degrees.
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    // A direction of zero length has no angle; 0 is returned before the division.
    if (d < 1e-12f) return 0;
    // Rounding can push the ratio of parallel vectors just past 1, where acos would return NaN.
    return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the design's vectors
  constexpr Vec2 xy() const { return {x, y}; }
  // Drops z silently, so Vec2::distance on two Vec3 values ignores depth.
  constexpr operator Vec2() const { return {x, y}; }  // NOLINT
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Axis-aligned rectangle given by its minimum corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // All four edges count as inside, so a point on the border shared by two touching rectangles is
  // in both.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Returns the target itself once it is within reach, so it never overshoots: from 0 to 1 in steps
// of 0.3 the values are about 0.3, 0.6, 0.9, then exactly 1.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Sign with zero counted as positive, as the game's rules use it.
inline float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

}  // namespace host
