#pragma once
// ClipBank: every clip the game plays, by the content path it is written to ("audio/Star_0.wav").
// content/sounds.json groups these files under the names the game asks the registry for; the
// impact, scrape and music clips are named by the components that use them.

#include <functional>
#include <string>
#include <vector>

#include "tools/sfx/Signal.h"

namespace sfx {

struct ClipRecipe {
  /// Content path of the WAV file, relative to the content root.
  std::string path;
  std::function<Signal()> make;
  /// Loudest sample after levelling; quieter for sounds that repeat often.
  float peak = 0.8f;
  /// A loop is written as it is rendered: no fades at its ends (they would be heard at the seam).
  bool loop = false;
};

class ClipBank {
 public:
  /// The sound effects, then the impact and scrape clips, then the music loops.
  static std::vector<ClipRecipe> All();
  /// Renders one recipe and levels it (DC removed, peak set, edges softened unless it loops).
  static Signal Render(const ClipRecipe& recipe);
};

}  // namespace sfx
