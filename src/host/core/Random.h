#pragma once
// One seeded generator for the whole game, so the same input gives the same run.
#include <cstdint>
#include <cmath>
#include <random>

namespace host {

class Random {
 public:
  static void seed(uint64_t seed) { engine().seed(seed); }
  // Uniform in [0, 1].
  static float value() { return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(engine()); }
  // Real range: both ends included.
  static float range(float a, float b) {
    if (b < a) std::swap(a, b);
    return a + (b - a) * value();
  }
  // Integer range: [a, b), the upper end excluded; a when the range is empty.
  static int range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine());
  }
  static std::mt19937_64& engine() {
    static std::mt19937_64 e(20261223u);
    return e;
  }
};

}  // namespace host
