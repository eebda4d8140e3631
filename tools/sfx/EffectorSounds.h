#pragma once
// EffectorSounds: what each effector sounds like when the ball uses it, and the portal. Each one
// hints at its effect (a balloon inflates, big size swells, drowning bubbles, softness wobbles).

#include "tools/sfx/Signal.h"

namespace sfx {

class EffectorSounds {
 public:
  /// The small pop every effector but the impulse adds to its own sound.
  static Signal Default(int variant);
  static Signal Balloon();
  /// 0 when the ball grows, 1 when it shrinks back.
  static Signal BigSize(int index);
  static Signal Drowning();
  /// 0 when the ball softens, 1 when it firms up again.
  static Signal Softness(int index);
  static Signal Rotation();
  static Signal Impulse();
  static Signal CancelAllEffects();
  static Signal Cannon();
  static Signal Weightless();
  static Signal InverseGravity();
  static Signal Portal();
};

}  // namespace sfx
