/*
 * Filters one sample per call, carrying two state values between calls, so each stream needs its
 * own Filter and samples must arrive in order.
 */
#include "tools/sfx/Filter.h"

#include <algorithm>
#include <cmath>

namespace sfx {

Filter::Out Filter::Process(float x, float cutoffHz, float q) {
  // tan() grows without bound towards half the sample rate, so the cutoff stops at 0.45.
  const float nyquistSafe = 0.45f * static_cast<float>(rate_);
  const float fc = std::clamp(cutoffHz, 10.0f, nyquistSafe);
  const float g = std::tan(3.14159265f * fc / static_cast<float>(rate_));
  const float k = 1.0f / std::max(q, 0.1f);
  const float a1 = 1.0f / (1.0f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

}  // namespace sfx
