#pragma once
// NoiseSource: white noise from a small seeded generator, so every build writes the same clips
// bit for bit.

#include <cstdint>

namespace sfx {

class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  /// Uniform in [-1, 1].
  float White();
  /// Uniform in [0, 1).
  float Unit();

 private:
  uint32_t state_;
};

}  // namespace sfx
