/*
 * Produces sine and triangle samples from one running phase, so changing the frequency between
 * calls bends the pitch without a click.
 */
#include "tools/sfx/Oscillator.h"

#include <cmath>

namespace sfx {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

float Oscillator::Advance(float hz) {
  const float now = phase_;
  phase_ += hz / static_cast<float>(rate_);
  phase_ -= std::floor(phase_);
  return now;
}

float Oscillator::Sine(float hz, float phaseOffset) { return std::sin(kTwoPi * (Advance(hz) + phaseOffset)); }

float Oscillator::Triangle(float hz) {
  const float p = Advance(hz);
  // Phase 0 gives -1, 0.25 gives 0, 0.5 gives 1.
  return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
}

}  // namespace sfx
