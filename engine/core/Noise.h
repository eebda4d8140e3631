#pragma once
// Noise: smooth 2D gradient (Perlin) noise, for backgrounds and idle wobbles.
// Deterministic across runs and machines: the permutation table is fixed, and the shared Random
// is never touched.

namespace engine {

class Noise {
 public:
  /// Smooth noise in about [0, 1]; exactly 0.5 at integer lattice points. Repeats every 256
  /// units on each axis. Callers that need a hard [0, 1] clamp it.
  static float Perlin(float x, float y);
};

}  // namespace engine
