#pragma once
// RingTutorial: the hints of levels 2 and 3, the first levels whose effector must be turned. It
// runs while one of them is played and has never been finished, with the tutorial's own hints
// (Menu.instructions): once an effector is dropped in the level (the player learnt dragging on
// level 1, and the bar's tooltips speak at load), the ring hint (instructions[kRingHint]) beside that effector's rotation ring, until
// the player first turns an effector; after that turn, hint 3 over the Start button. A drop that
// is refused brings hint 1 back. The level controller shows and hides the overlay with the run
// as it does for level 1.

#include "engine/core/Math.h"

namespace game {

class Effector;

class RingTutorial {
 public:
  /// Index of the ring hint in Menu.instructions.
  static constexpr int kRingHint = 4;
  /// Canvas units between the ring's outer edge and the hint's arrow tip.
  static constexpr float kGap = 12;
  /// Least room between the bubble and the game screen's sides, canvas units.
  static constexpr float kWindowMargin = 12;

  /// Levels 2 and 3, played and never finished.
  static bool Active();
  /// A level was loaded: the turn is still to be made.
  static void AtLoad();
  /// An effector was taken from the bar or from the level.
  static void OnTake();
  /// An effector was let go; `refused` when it went back to the bar.
  static void OnDrop(const Effector& effector, bool refused);
  /// The player turned an effector with its ring.
  static void OnTurn();
  /// The solution reveal placed effectors already turned: the ring's lesson is moot.
  static void OnSolve();
  /// Whether the player has turned an effector since the level was loaded.
  static bool turned() { return turned_; }

  /// Places the ring hint beside `effector`'s ring: above it, or below where the game screen (the
  /// level's view, not a bar above it) has no room above; the bubble shifts sideways to stay on
  /// the game screen, the arrow stays on the ring.
  static void PlaceBeside(const Effector& effector);

  static void ResetStatics() { turned_ = false; }

 private:
  static void ShowStartHint();
  static bool turned_;
};

}  // namespace game
