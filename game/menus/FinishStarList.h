#pragma once
// FinishStarList: which stars of the finish screen pop in after a finish, when, and with which
// note. The big star always pops in (0.7 s into the star animation); the normal star (1.4 s)
// and the secret star (2.1 s, or 1.4 s when the normal star stays out) only when every star of
// that kind was taken in this run, a kind without stars counting as all taken. The notes are
// clips of the "FinishStar" group, rising so that the last star always plays clip 2.

#include <vector>

namespace game {

class FinishStarList {
 public:
  /// One star that pops in.
  struct Entry {
    /// 0 the big star, 1 the normal star, 2 the secret star.
    int star = 0;
    /// Seconds after the star animation's start.
    float offset = 0;
    /// Clip of "FinishStar" it plays.
    int clip = 0;
  };

  /// Seconds a star takes to settle: its pop runs at this many units per second.
  static constexpr float kSpeed = 2;
  /// Its note plays this long after its offset.
  static constexpr float kSoundDelay = 0.2f;

  /// The stars that pop in, in order.
  static std::vector<Entry> Sequence(bool allNormalTaken, bool allSecretTaken);
  /// A star earned in an earlier run but not in this one is shown at once, without its pop.
  static bool ShownAtOnce(bool earnedBefore, bool allTakenNow);
  /// The star's scale at pop progress c (0..1): OutBack(c)^8, swelling to about 2.14 before it
  /// settles at 1.
  static float PopScale(float c);
};

}  // namespace game
