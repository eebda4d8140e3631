#pragma once
// Envelope: loudness over time, in seconds from the note's start. Smooth attacks (no clicks) and
// exponential decays, which is how struck and plucked things fade.

namespace sfx {

class Envelope {
 public:
  /// Rises over `attack` (a half cosine), then decays with time constant `decay`.
  static float Percussive(float t, float attack, float decay);
  /// Rises over `attack`, holds 1, and falls over `release` so that it reaches 0 at `length`.
  static float Swell(float t, float attack, float release, float length);
  /// 0 before `start`, 1 from `start + width` on, a half cosine in between.
  static float Ramp(float t, float start, float width);
};

}  // namespace sfx
