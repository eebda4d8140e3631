#pragma once
// Fairness: the two figures that say whether a level is a fair puzzle (LEVELS.md), each a share
// of runs on the real game with placements drawn from fixed seeds, so a figure repeats exactly:
//   tolerance   the stored solution with every effector moved by up to 0.1 units and turned by
//               up to 3 degrees (turnable kinds only): the share of runs that still finish with
//               every big star. A person placing by mouse or finger is never pixel-perfect.
//   triviality  the bar's effectors dropped at random free places with random angles: the share
//               of runs that finish. A level solved by chance is no puzzle.
// Trial i of a level draws from a generator seeded by (seed, level, figure, i) alone, so the
// figures do not depend on the order the trials run in or on how they are shared out.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/core/Level.h"

namespace levelcheck {

struct FairnessOptions {
  int toleranceTrials = 40;
  int trivialityTrials = 20;
  uint32_t seed = 1;
  /// The largest move and turn of a tolerance trial: world units, degrees.
  float maxShift = 0.1f;
  float maxTurn = 3.0f;
  /// The bar: a level passes with at least this tolerance and at most this triviality.
  double minTolerance = 0.5;
  double maxTriviality = 0.1;
};

struct FairnessFigures {
  int toleranceRuns = 0, toleranceKept = 0;
  int trivialityRuns = 0, trivialityFinished = 0;
  /// Trials whose placement could not all be placed (counted as not finished).
  int placementFailures = 0;

  double tolerance() const { return toleranceRuns ? static_cast<double>(toleranceKept) / toleranceRuns : 0.0; }
  double triviality() const {
    return trivialityRuns ? static_cast<double>(trivialityFinished) / trivialityRuns : 0.0;
  }
  bool passed(const FairnessOptions& options) const;
  /// "tolerance 95% (38/40), triviality 0% (0/20)"
  std::string Text() const;
};

class Fairness {
 public:
  enum class Figure : uint32_t { Tolerance = 1, Triviality = 2 };

  /// The generator of trial `trial` of `figure` for the level in `slot`.
  static std::mt19937 Generator(uint32_t seed, int slot, Figure figure, int trial);
  /// A number in [lo, hi) drawn from `rng` the same way on every platform.
  static float Uniform(std::mt19937& rng, float lo, float hi);

  /// The stored solution, each record moved and turned by a random amount within the options'.
  static std::vector<game::SolvedEffectorPosition> Jittered(const std::vector<game::SolvedEffectorPosition>& solution,
                                                            const FairnessOptions& options, std::mt19937& rng);
  /// One record per effector the bar hands out, each at a random free place of `level` as it is
  /// built: where the pointer may drop it, off every solid rock and out of reach of the other
  /// effectors; random angles for the kinds that turn. A place not found in many draws is left
  /// out (the run then counts as not finished).
  static std::vector<game::SolvedEffectorPosition> RandomPlacement(const game::Level& level, std::mt19937& rng);

  /// The kind has a rotation ring (its prefab in Data's collection carries one).
  static bool Turnable(game::Effector::Type type);
};

}  // namespace levelcheck
