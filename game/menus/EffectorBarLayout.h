#pragma once
// EffectorBarLayout: the numbers of the in-game effector bar. The buttons stand in a row with a
// gap of 60 between them and sag along a gentle downward curve (120 deep at the far end); each
// tooltip stands 110 above the first button, falling towards 60 along the bar. Offsets are in
// the units of the bar's container (canvas units at the reference layout). The curve that traces
// the top edge of the bar gets smooth tangents here too.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace game {

class EffectorBarLayout {
 public:
  static constexpr float kGap = 60;
  static constexpr float kSag = 120;
  static constexpr float kTooltipBase = 60;
  static constexpr float kTooltipRise = 50;

  /// Position of button `index` of `count`, `width` wide: ((w + 60) i, -120 (i / n)^2).
  static engine::Vector2 ButtonPosition(int index, int count, float width);
  /// Local y of that button's tooltip: 50 (1 - i / n)^4 + 60.
  static float TooltipY(int index, int count);
  /// x of the bar's closing curve key: (w + 60)(n + 1) with the last button's width.
  static float ClosingKeyX(int count, float lastWidth);

  /// Both tangents of every key from its neighbours: 0 for the first key, the slope between
  /// the two neighbours for a key between them, the slope from the one before for the last.
  /// A curve of fewer than two keys is left as it is.
  static void SmoothCurve(engine::AnimationCurve& curve);
};

}  // namespace game
