#pragma once
// GameSounds: the stars, the finish, the finish screen's three stars, the refusal, and the ball's
// own squish and splash.

#include "tools/sfx/Signal.h"

namespace sfx {

class GameSounds {
 public:
  /// Note of the star chime (G5). Collected stars replay it faster along a major scale, so every
  /// variant keeps this one pitch and differs only in colour.
  static constexpr float kStarMidi = 79;

  static Signal Star(int variant);
  static Signal Finish();
  /// The finish screen's stars, rising: 0, 1, 2 (E5, G5, C6).
  static Signal FinishStar(int index);
  static Signal AccessDenied();
  static Signal PlayerSquish(int variant);
  static Signal WaterSplash(int variant);
};

}  // namespace sfx
