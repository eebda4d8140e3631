#pragma once
// The saved progress: three star flags per level slot, kept in "savedata.json". The flags only
// ever go from false to true.

#include <string>
#include <vector>

namespace game {

struct LevelScores {
  /// The level has been finished (finishing takes every big star).
  bool starBig = false;
  /// Finished in a run that took every normal star.
  bool starNormal = false;
  /// Finished in a run that took every secret star.
  bool starSecret = false;
  bool operator==(const LevelScores&) const = default;
};

struct ProgressData {
  /// One entry per level slot, indexed by level id (entry 0 is slot 0, not a playable level).
  std::vector<LevelScores> levelScores;

  /// A progress of `slots` entries, all flags false.
  static ProgressData Empty(int slots);
  /// Length of the unbroken run of finished levels from level 1 on.
  int LevelProgress() const;
  /// The entry of level `id`, or null when the id is out of range.
  LevelScores* Scores(int id);
  /// Adds all-false entries up to `slots`; true when any were added.
  bool ExtendTo(int slots);
};

}  // namespace game
