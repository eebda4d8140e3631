#pragma once
// Random: the one shared, seeded uniform generator of the process. Everything that draws a random
// number in the engine or the game draws from here, so a run seeded the same way replays the same.
//
// The generator is xoshiro128** (Blackman and Vigna, 2018): 128 bits of state, period 2^128 - 1,
// four 32-bit words; a seed is spread over the state with splitmix32 so that nearby seeds give
// unrelated sequences. Engine::Reset() reseeds it with `kDefaultSeed`, the seed a process starts
// with.
//
// Draw conventions: integer ranges exclude the upper end, float ranges include both ends.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  /// The generator's whole state; copy it to save, pass it to SetState to replay from there.
  struct State {
    uint32_t s[4] = {0, 0, 0, 0};
    bool operator==(const State&) const = default;
  };

  static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

  /// Restarts the sequence from `seed` (any value, zero included).
  static void InitState(uint32_t seed);
  static State state();
  /// An all-zero state is the one state xoshiro cannot leave; it is replaced by the default seed.
  static void SetState(const State& state);

  /// Integer in [a, b). Returns a when a == b; when b < a the result is in (b, a].
  static int Range(int a, int b);
  /// Float in [a, b], both ends included (a and b may come in either order).
  static float Range(float a, float b);
  /// Float in [0, 1], both ends included.
  static float value();
  /// A point uniformly distributed inside the circle of radius 1 (always two draws).
  static Vector2 insideUnitCircle();

  /// The raw next 32 bits of the sequence.
  static uint32_t NextUInt();

 private:
  static State& Current();
};

}  // namespace engine
