/*
 * Stateless gain curves evaluated at a time t; Percussive and Swell both build their smooth edges
 * from Ramp.
 */
#include "tools/sfx/Envelope.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Envelope::Ramp(float t, float start, float width) {
  if (t <= start) return 0.0f;
  // Testing width first makes a zero width a plain step and avoids dividing by zero below.
  if (width <= 0.0f || t >= start + width) return 1.0f;
  return 0.5f - 0.5f * std::cos(kPi * (t - start) / width);
}

float Envelope::Percussive(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return Ramp(t, 0.0f, attack);
  return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

float Envelope::Swell(float t, float attack, float release, float length) {
  if (t < 0.0f || t >= length) return 0.0f;
  const float rise = Ramp(t, 0.0f, attack);
  const float fall = 1.0f - Ramp(t, length - release, release);
  // Taking the smaller curve avoids a jump when attack and release overlap.
  return std::min(rise, fall);
}

}  // namespace sfx
