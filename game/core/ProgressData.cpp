/*
 * Sizes the per-level star flags and looks them up, with level ids used directly as indices.
 */
#include "game/core/ProgressData.h"

namespace game {

ProgressData ProgressData::Empty(int slots) {
  ProgressData progress;
  progress.ExtendTo(slots);
  return progress;
}

// Stops at the first gap: with levels 1, 2 and 4 finished the result is 2.
int ProgressData::LevelProgress() const {
  int progress = 0;
  for (size_t i = 1; i < levelScores.size(); ++i) {
    if (!levelScores[i].starBig) break;
    progress = static_cast<int>(i);
  }
  return progress;
}

// The pointer goes stale once ExtendTo grows the vector.
LevelScores* ProgressData::Scores(int id) {
  if (id < 0 || id >= static_cast<int>(levelScores.size())) return nullptr;
  return &levelScores[static_cast<size_t>(id)];
}

bool ProgressData::ExtendTo(int slots) {
  if (slots <= static_cast<int>(levelScores.size())) return false;
  levelScores.resize(static_cast<size_t>(slots));
  return true;
}

}  // namespace game
