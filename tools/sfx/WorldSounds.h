#pragma once
// WorldSounds: what moving level objects sound like: impacts of different weights and the
// looping scrape of something sliding or rolling.

#include "tools/sfx/Signal.h"

namespace sfx {

class WorldSounds {
 public:
  /// 0 medium, 1 light, 2 heavy.
  static Signal Impact(int variant);
  /// Loops seamlessly; the component sets its volume and pitch from the sliding speed.
  static Signal Scrape();
};

}  // namespace sfx
