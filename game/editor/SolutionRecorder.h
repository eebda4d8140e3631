#pragma once
// SolutionRecorder: turns the placement of a test run into the level's stored placements. A run
// that finished with every big star becomes the solution (solvedEffectorPositions); one that took
// every star (big, normal and secret) becomes the three-star placement, and the solution too when
// the level has none yet. Records are written in the bar's order, one per effector placed.

#include <vector>

#include "game/core/AutoPlay.h"
#include "game/editor/LevelEditor.h"

namespace game {

class Level;

/// What a test run ended with.
struct EditorRunOutcome {
  bool finished = false;
  AutoPlay::Tally stars;
  /// The effectors the player placed, where they were when Start was pressed.
  std::vector<EditorPlacement> placement;
};

class SolutionRecorder {
 public:
  enum class Recorded { Nothing, Solution, ThreeStars, Both };

  /// The effectors placed in `level` (Level::list_effectorsAdded), position and angle each; read
  /// it when Start is pressed, before the run moves anything.
  static std::vector<EditorPlacement> PlacementOf(const Level& level);
  /// The stars of the current level, as the game counts them (Star's process-wide counts).
  static AutoPlay::Tally CurrentStars();
  /// What `run` qualifies for (Nothing for a run that did not finish with every big star).
  static Recorded Qualifies(const EditorRunOutcome& run);
  /// Stores the placement as Qualifies says, as one undoable edit of `editor`.
  static Recorded Record(LevelEditor& editor, const EditorRunOutcome& run);
};

}  // namespace game
