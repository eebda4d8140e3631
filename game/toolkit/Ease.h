#pragma once
// Ease: the easing curves of the game's animations. Each maps normalised time x to normalised
// progress: 0 at x = 0 and 1 at x = 1 (the back and elastic curves overshoot in between). The
// named curves do not clamp x; Lerp and Lerp01 do.

#include <cstdint>
#include <utility>

#include "engine/reflect/TypeInfo.h"

namespace game {

namespace Easing {
/// Chosen per object in content (show and hide curves of labels) or passed as data.
enum class EaseFunction : int32_t {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InQuart = 10,
  OutQuart = 11,
  InOutQuart = 12,
  InQuint = 13,
  OutQuint = 14,
  InOutQuint = 15,
  InExpo = 16,
  OutExpo = 17,
  InOutExpo = 18,
  InCirc = 19,
  OutCirc = 20,
  InOutCirc = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
  InElastic = 25,
  OutElastic = 26,
  InOutElastic = 27,
  InBounce = 28,
  OutBounce = 29,
  InOutBounce = 30,
};
}  // namespace Easing

class Ease {
 public:
  static float Linear(float x);
  static float InSine(float x);
  static float OutSine(float x);
  static float InOutSine(float x);
  static float InQuad(float x);
  static float OutQuad(float x);
  static float InOutQuad(float x);
  static float InCubic(float x);
  static float OutCubic(float x);
  static float InOutCubic(float x);
  static float InQuart(float x);
  static float OutQuart(float x);
  static float InOutQuart(float x);
  static float InQuint(float x);
  static float OutQuint(float x);
  static float InOutQuint(float x);
  /// The expo and elastic curves snap to exactly 0 below 0.0001 and exactly 1 above 0.9999
  /// (InExpo has only the low snap, on |x|; OutExpo only the high one).
  static float InExpo(float x);
  static float OutExpo(float x);
  static float InOutExpo(float x);
  static float InCirc(float x);
  static float OutCirc(float x);
  static float InOutCirc(float x);
  static float InBack(float x);
  static float OutBack(float x);
  static float InOutBack(float x);
  static float InElastic(float x);
  static float OutElastic(float x);
  static float InOutElastic(float x);
  static float InBounce(float x);
  static float OutBounce(float x);
  static float InOutBounce(float x);

  /// a + (b - a) * curve(clamp01(x)); Linear and any value outside the enumeration use x itself.
  static float Lerp(Easing::EaseFunction func, float a, float b, float x);
  static float Lerp01(Easing::EaseFunction func, float x) { return Lerp(func, 0.0f, 1.0f, x); }

  /// The curve named by `func` (Linear for values outside the enumeration), unclamped.
  static float Evaluate(Easing::EaseFunction func, float x);
};

}  // namespace game

// Content names the curves ("OutBack"), not their numbers.
template <>
struct engine::EnumNames<game::Easing::EaseFunction> {
  using E = game::Easing::EaseFunction;
  static constexpr std::pair<E, const char*> names[] = {
      {E::Linear, "Linear"},         {E::InSine, "InSine"},       {E::OutSine, "OutSine"},
      {E::InOutSine, "InOutSine"},   {E::InQuad, "InQuad"},       {E::OutQuad, "OutQuad"},
      {E::InOutQuad, "InOutQuad"},   {E::InCubic, "InCubic"},     {E::OutCubic, "OutCubic"},
      {E::InOutCubic, "InOutCubic"}, {E::InQuart, "InQuart"},     {E::OutQuart, "OutQuart"},
      {E::InOutQuart, "InOutQuart"}, {E::InQuint, "InQuint"},     {E::OutQuint, "OutQuint"},
      {E::InOutQuint, "InOutQuint"}, {E::InExpo, "InExpo"},       {E::OutExpo, "OutExpo"},
      {E::InOutExpo, "InOutExpo"},   {E::InCirc, "InCirc"},       {E::OutCirc, "OutCirc"},
      {E::InOutCirc, "InOutCirc"},   {E::InBack, "InBack"},       {E::OutBack, "OutBack"},
      {E::InOutBack, "InOutBack"},   {E::InElastic, "InElastic"}, {E::OutElastic, "OutElastic"},
      {E::InOutElastic, "InOutElastic"}, {E::InBounce, "InBounce"}, {E::OutBounce, "OutBounce"},
      {E::InOutBounce, "InOutBounce"},
  };
};
