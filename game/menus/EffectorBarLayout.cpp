/*
 * Computes where the effector bar's buttons, tooltips and last curve key go, and gives the curve
 * its tangents.
 */
#include "game/menus/EffectorBarLayout.h"

#include "game/toolkit/Ease.h"

namespace game {

namespace {
float Fraction(int index, int count) {
  return count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
}
}  // namespace

// With 4 buttons 100 wide, index 2 lands at (320, -30); the fraction stops at 3/4, so the last
// button sags 67.5, not 120.
engine::Vector2 EffectorBarLayout::ButtonPosition(int index, int count, float width) {
  return {(width + kGap) * static_cast<float>(index), -kSag * Ease::InQuad(Fraction(index, count))};
}

float EffectorBarLayout::TooltipY(int index, int count) {
  return (1.0f - Ease::OutQuart(Fraction(index, count))) * kTooltipRise + kTooltipBase;
}

float EffectorBarLayout::ClosingKeyX(int count, float lastWidth) {
  return (lastWidth + kGap) * static_cast<float>(count + 1);
}

void EffectorBarLayout::SmoothCurve(engine::AnimationCurve& curve) {
  const int n = curve.length();
  if (n < 2) return;
  // Slopes are read from a copy, so moving keys in the loop cannot alter them. Values 10, 30, 20
  // at times 0, 1, 2 give tangents 0, 5, -10.
  const engine::AnimationCurve source = curve;
  for (int k = 0; k < n; ++k) {
    float tangent = 0;
    if (k > 0 && k < n - 1) {
      tangent = (source[k + 1].value - source[k - 1].value) / (source[k + 1].time - source[k - 1].time);
    } else if (k == n - 1) {
      tangent = (source[k].value - source[k - 1].value) / (source[k].time - source[k - 1].time);
    }
    engine::Keyframe key = source[k];
    key.inTangent = tangent;
    key.outTangent = tangent;
    curve.MoveKey(k, key);
  }
}

}  // namespace game
