#pragma once
// WorldSounds: what moving level objects sound like: impacts of different weights and the
// looping scrape of something sliding or rolling, and the flow of water.

#include "tools/sfx/Signal.h"

namespace sfx {

class WorldSounds {
 public:
  /// 0 medium, 1 light, 2 heavy.
  static Signal Impact(int variant);
  /// Loops seamlessly; the component sets its volume and pitch from the sliding speed.
  static Signal Scrape();
  /// A hollow wooden barrel hitting something: 0 medium, 1 light, 2 heavy.
  static Signal ImpactBarrel(int variant);
  /// A stone knocking on rock: 0 medium, 1 light, 2 heavy.
  static Signal ImpactStone(int variant);
  /// Water running past a spinning ball; loops seamlessly (the water fades it in and out).
  static Signal WaterFlow();
};

}  // namespace sfx
