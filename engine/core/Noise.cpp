#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// The permutation is a fixed shuffle of 0..255, made at compile time from a constant seed with a
// private xorshift32 so that it is the same on every build and never draws from Random.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  uint32_t x = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const size_t j = x % static_cast<uint32_t>(i + 1);
    const uint8_t t = p[static_cast<size_t>(i)];
    p[static_cast<size_t>(i)] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> doubled{};
  for (size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product with one of eight unit-ish gradients picked by the hash.
float Grad(uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Lattice cell modulo 256; fmod keeps coordinates far beyond the int range defined.
int Cell(float floored) {
  int c = static_cast<int>(std::fmod(floored, 256.0f));
  return c < 0 ? c + 256 : c;
}

}  // namespace

float Noise::Perlin(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const int xi = Cell(fx), yi = Cell(fy);
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);

  const uint8_t aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
  const uint8_t ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
  const float bottom = Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u);
  const float top = Lerp(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u);
  // The raw value lies in about [-1, 1]; map it onto about [0, 1].
  return (Lerp(bottom, top, v) + 1.0f) * 0.5f;
}

}  // namespace engine
