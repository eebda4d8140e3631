#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// splitmix32: spreads a 32-bit seed over the generator's words.
uint32_t SplitMix32(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

Random::State Seeded(uint32_t seed) {
  Random::State st;
  for (uint32_t& word : st.s) word = SplitMix32(seed);
  return st;
}

// Uniform integer in [0, span) without modulo bias (rejection of the short top slice).
uint32_t Below(uint32_t span) {
  const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  do r = Random::NextUInt();
  while (r >= limit);
  return r % span;
}

}  // namespace

Random::State& Random::Current() {
  // Created on first use; from then on every Engine::Reset restarts the sequence.
  static State* current = [] {
    static State st = Seeded(kDefaultSeed);
    Engine::Get().hooks.onReset.push_back([] { InitState(kDefaultSeed); });
    return &st;
  }();
  return *current;
}

void Random::InitState(uint32_t seed) { Current() = Seeded(seed); }

Random::State Random::state() { return Current(); }

void Random::SetState(const State& state) {
  if (state == State{}) {
    InitState(kDefaultSeed);
    return;
  }
  Current() = state;
}

uint32_t Random::NextUInt() {
  uint32_t* s = Current().s;
  const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  // Spans are computed in 64 bits so that the whole int range does not overflow.
  const int64_t lo = a < b ? a : static_cast<int64_t>(b) + 1;
  const int64_t span = a < b ? static_cast<int64_t>(b) - a : static_cast<int64_t>(a) - b;
  return static_cast<int>(lo + Below(static_cast<uint32_t>(span)));
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float t = value();
  const float r = a + (b - a) * t;
  // Rounding can step just past an end; keep the promise of [a, b].
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return Mathf::Clamp(r, lo, hi);
}

Vector2 Random::insideUnitCircle() {
  // Polar form: a fixed number of draws keeps sequences in step across runs.
  const float angle = value() * 2.0f * Mathf::PI;
  const float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
