/*
 * Computes the easing curves as stateless functions of x and picks one by enumeration value. The
 * In and Out forms of a family mirror each other, and the InOut forms that branch on 0.5 squeeze
 * one into each half, both halves meeting at 0.5. Evaluate passes x on as it is; Lerp clamps it
 * first, then blends between two values.
 */
#include "game/toolkit/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace game {

namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr float c1 = 1.70158f;
constexpr float c2 = c1 * 1.525f;
// One more than c1, so InBack at x = 1 gives c3 - c1 = 1.
constexpr float c3 = c1 + 1.0f;
// Angular factors of the elastic sines: c4 repeats every 3 units of 10x, or 0.3 of x, and c5 every
// 4.5 units of 20x, or 0.225 of x.
constexpr float c4 = (2.0f * kPi) / 3.0f;
constexpr float c5 = (2.0f * kPi) / 4.5f;
constexpr float kBounce = 7.5625f;
constexpr float kBounceDiv = 2.75f;
constexpr float kLow = 0.0001f;
constexpr float kHigh = 0.9999f;

float Pow2(float e) { return std::pow(2.0f, e); }
float Sq(float v) { return v * v; }
float Cube(float v) { return v * v * v; }
float Quart(float v) { return Sq(Sq(v)); }
float Quint(float v) { return Quart(v) * v; }

}  // namespace

float Ease::Linear(float x) { return x; }
float Ease::InSine(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float Ease::OutSine(float x) { return std::sin(x * kPi / 2.0f); }
float Ease::InOutSine(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }

float Ease::InQuad(float x) { return x * x; }
float Ease::OutQuad(float x) { return 1.0f - Sq(1.0f - x); }
float Ease::InOutQuad(float x) { return x < 0.5f ? 2.0f * x * x : 1.0f - Sq(2.0f - 2.0f * x) / 2.0f; }

float Ease::InCubic(float x) { return Cube(x); }
float Ease::OutCubic(float x) { return 1.0f - Cube(1.0f - x); }
// The factor 4 is 2 cubed, halved: the curve of 2x at half height. The 8 and 16 of the next two
// families come about the same way.
float Ease::InOutCubic(float x) { return x < 0.5f ? 4.0f * Cube(x) : 1.0f - Cube(2.0f - 2.0f * x) / 2.0f; }

float Ease::InQuart(float x) { return Quart(x); }
float Ease::OutQuart(float x) { return 1.0f - Quart(1.0f - x); }
float Ease::InOutQuart(float x) { return x < 0.5f ? 8.0f * Quart(x) : 1.0f - Quart(2.0f - 2.0f * x) / 2.0f; }

float Ease::InQuint(float x) { return Quint(x); }
float Ease::OutQuint(float x) { return 1.0f - Quint(1.0f - x); }
float Ease::InOutQuint(float x) { return x < 0.5f ? 16.0f * Quint(x) : 1.0f - Quint(2.0f - 2.0f * x) / 2.0f; }

// The formula gives 2^-10, about 0.001, at x = 0, hence the snap; at x = 1 it is already 1.
// OutExpo is the reverse.
float Ease::InExpo(float x) { return std::fabs(x) < kLow ? 0.0f : Pow2(10.0f * x - 10.0f); }
float Ease::OutExpo(float x) { return x > kHigh ? 1.0f : 1.0f - Pow2(-10.0f * x); }
float Ease::InOutExpo(float x) {
  if (x < kLow) return 0.0f;
  if (x > kHigh) return 1.0f;
  return x < 0.5f ? Pow2(20.0f * x - 10.0f) / 2.0f : (2.0f - Pow2(10.0f - 20.0f * x)) / 2.0f;
}

// The root is real only for x from -1 to 1; beyond that the result is NaN. OutCirc accepts 0 to 2
// and InOutCirc -0.5 to 1.5.
float Ease::InCirc(float x) { return 1.0f - std::sqrt(1.0f - x * x); }
float Ease::OutCirc(float x) { return std::sqrt(1.0f - Sq(x - 1.0f)); }
float Ease::InOutCirc(float x) {
  return x < 0.5f ? (1.0f - std::sqrt(1.0f - Sq(2.0f * x))) / 2.0f
                  : (std::sqrt(1.0f - Sq(2.0f - 2.0f * x)) + 1.0f) / 2.0f;
}

float Ease::InBack(float x) { return c3 * Cube(x) - c1 * x * x; }
float Ease::OutBack(float x) { return 1.0f + c3 * Cube(x - 1.0f) + c1 * Sq(x - 1.0f); }
float Ease::InOutBack(float x) {
  return x < 0.5f ? Sq(2.0f * x) * ((c2 + 1.0f) * 2.0f * x - c2) / 2.0f
                  : (Sq(2.0f * x - 2.0f) * ((c2 + 1.0f) * (2.0f * x - 2.0f) + c2) + 2.0f) / 2.0f;
}

float Ease::InElastic(float x) {
  if (x < kLow) return 0.0f;
  if (x > kHigh) return 1.0f;
  // At x = 1 the sine's angle is -0.75 * c4, a quarter turn back, so the formula itself arrives at
  // 1 and meets the snap without a jump.
  return -Pow2(10.0f * x - 10.0f) * std::sin((10.0f * x - 10.75f) * c4);
}
float Ease::OutElastic(float x) {
  if (x < kLow) return 0.0f;
  if (x > kHigh) return 1.0f;
  return Pow2(-10.0f * x) * std::sin((10.0f * x - 0.75f) * c4) + 1.0f;
}
float Ease::InOutElastic(float x) {
  if (x < kLow) return 0.0f;
  if (x > kHigh) return 1.0f;
  // At x = 0.5 the angle is -1.125 * c5, again a quarter turn back, so s is -1 and both branches
  // give 0.5.
  const float s = std::sin((20.0f * x - 11.125f) * c5);
  return x < 0.5f ? -(Pow2(20.0f * x - 10.0f) * s) / 2.0f : (Pow2(10.0f - 20.0f * x) * s) / 2.0f + 1.0f;
}

float Ease::InBounce(float x) { return 1.0f - OutBounce(1.0f - x); }
// Four parabolas of equal steepness that meet at height 1, at x = 1/2.75, 2/2.75 and 2.5/2.75. The
// added constants are the low points of the rebounds: 0.75, 0.9375 and 0.984375.
float Ease::OutBounce(float x) {
  if (x < 1.0f / kBounceDiv) return kBounce * x * x;
  if (x < 2.0f / kBounceDiv) return kBounce * Sq(x - 1.5f / kBounceDiv) + 0.75f;
  if (x < 2.5f / kBounceDiv) return kBounce * Sq(x - 2.25f / kBounceDiv) + 0.9375f;
  return kBounce * Sq(x - 2.625f / kBounceDiv) + 0.984375f;
}
// At x = 0.25 the first half takes OutBounce(0.5) = 0.765625 and returns (1 - 0.765625) / 2, about
// 0.117.
float Ease::InOutBounce(float x) {
  return x < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * x)) / 2.0f : (1.0f + OutBounce(2.0f * x - 1.0f)) / 2.0f;
}

float Ease::Evaluate(Easing::EaseFunction func, float x) {
  using F = Easing::EaseFunction;
  switch (func) {
    case F::Linear: return x;
    case F::InSine: return InSine(x);
    case F::OutSine: return OutSine(x);
    case F::InOutSine: return InOutSine(x);
    case F::InQuad: return InQuad(x);
    case F::OutQuad: return OutQuad(x);
    case F::InOutQuad: return InOutQuad(x);
    case F::InCubic: return InCubic(x);
    case F::OutCubic: return OutCubic(x);
    case F::InOutCubic: return InOutCubic(x);
    case F::InQuart: return InQuart(x);
    case F::OutQuart: return OutQuart(x);
    case F::InOutQuart: return InOutQuart(x);
    case F::InQuint: return InQuint(x);
    case F::OutQuint: return OutQuint(x);
    case F::InOutQuint: return InOutQuint(x);
    case F::InExpo: return InExpo(x);
    case F::OutExpo: return OutExpo(x);
    case F::InOutExpo: return InOutExpo(x);
    case F::InCirc: return InCirc(x);
    case F::OutCirc: return OutCirc(x);
    case F::InOutCirc: return InOutCirc(x);
    case F::InBack: return InBack(x);
    case F::OutBack: return OutBack(x);
    case F::InOutBack: return InOutBack(x);
    case F::InElastic: return InElastic(x);
    case F::OutElastic: return OutElastic(x);
    case F::InOutElastic: return InOutElastic(x);
    case F::InBounce: return InBounce(x);
    case F::OutBounce: return OutBounce(x);
    case F::InOutBounce: return InOutBounce(x);
  }
  return x;  // numbers outside the enumeration (from content or data) ease linearly
}

// Only x is clamped, not the result: OutBack from 10 to 20 at x = 0.5 gives about 20.88.
float Ease::Lerp(Easing::EaseFunction func, float a, float b, float x) {
  return a + (b - a) * Evaluate(func, engine::Mathf::Clamp01(x));
}

}  // namespace game
