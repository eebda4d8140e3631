#pragma once
// LevelChecker: the three proofs every level ships (LEVELS.md), run on the real game, headless:
//   content  no error is logged while the game loads the level's content or while it plays it
//            (each line names file, object and field as the loader writes it); the level sits in
//            the slot of Data.levels its id names; the stored solution places one effector per
//            effector the bar hands out, kind by kind;
//   A        with no effector placed, the run does not finish (the ball leaves the view, or the
//            run limit passes). A level whose `finishesWithoutEffectors` is set (the early test
//            levels that predate effectors) is expected to finish instead;
//   B        the stored solution (`solvedEffectorPositions`), placed through the pointer as a
//            player places it, finishes the level;
//   C        where the level stores a three-star placement (`threeStarEffectorPositions`), it
//            takes every star and finishes.
// Then, unless the options leave them out, the two fairness figures (Fairness.h): tolerance and
// triviality, each against the bar of the options.
// Each proof is a fresh start of the game (GameRun); a proof whose placement is the same as an
// earlier one's reuses that run, since runs repeat bit for bit.
//
// Errors of the start-up that name a level file belong to that level; the others (the main
// scene, shared prefabs) belong to every level, since every level is played through them.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Level.h"
#include "tools/levelcheck/Fairness.h"
#include "tools/levelcheck/GameRun.h"

namespace levelcheck {

struct CheckOptions {
  /// The content folder; empty for the one the game was built with.
  std::string contentDir;
  /// Level files (content paths) checked in the slot their id names, in place of what the main
  /// scene puts there.
  std::vector<std::string> levelFiles;
  /// How long a run may last after Start before it counts as not finished, seconds.
  float runSeconds = 30;
  bool drawEveryFrame = false;
  /// Measure the fairness figures (after the proofs, which do not depend on them).
  bool fairness = true;
  FairnessOptions fairnessOptions;
  /// Called after each run of Check with the runs done and the runs it may take at most (the
  /// fairness trials count only when the stored solution finishes; the last call has done equal
  /// to total).
  std::function<void(int slot, int done, int total)> onProgress;
};

/// What a level's template says, read once when the game has started.
struct LevelFacts {
  /// The slot of Data.levels.
  int slot = 0;
  /// The template's own Level.id.
  int id = 0;
  /// Its content file ("levels/Level1.json"); empty when the template came from no file.
  std::string file;
  /// The template root's name, for messages.
  std::string rootName;
  bool finishesWithoutEffectors = false;
  /// Level.minimumTolerance: the tolerance the level is held to.
  float minimumTolerance = 0.5f;
  std::vector<game::EffectorElement> bar;
  std::vector<game::SolvedEffectorPosition> solution;
  std::vector<game::SolvedEffectorPosition> threeStars;
};

enum class Verdict { Pass, Fail, Skipped };

struct ProofResult {
  /// 'A', 'B' or 'C'.
  char proof = 'A';
  Verdict verdict = Verdict::Fail;
  /// What happened, in a few words.
  std::string detail;
  /// The autoplay's JSON line of the run; empty for a skipped proof.
  std::string resultLine;
};

struct LevelReport {
  int slot = 0;
  std::string file;
  /// Every content error of the level, one line each.
  std::vector<std::string> contentErrors;
  std::vector<ProofResult> proofs;
  /// The stored solution's run length, seconds (0 when it did not finish).
  float finishSeconds = 0;
  /// Measured (the options asked for them and the stored solution finishes).
  bool fairnessMeasured = false;
  FairnessFigures figures;
  FairnessOptions fairnessBar;

  bool passed() const;
  bool fairnessPassed() const { return !fairnessMeasured || figures.passed(fairnessBar); }
  /// The level's one line: its verdict, the three proofs, both figures, the time to finish.
  std::string Summary() const;
  /// The report in full: one line for the content, then one per proof followed by the run's
  /// JSON line, then the summary.
  std::vector<std::string> Lines() const;
};

class LevelChecker {
 public:
  explicit LevelChecker(CheckOptions options);

  /// Starts the game once and reads what the content holds: the levels by slot, their files and
  /// the errors of the start-up. False (with the errors in startErrors) when the game cannot
  /// start.
  bool Survey();
  const std::vector<LevelFacts>& levels() const { return levels_; }
  const LevelFacts* FindSlot(int slot) const;
  const LevelFacts* FindFile(const std::string& file) const;
  /// Files under levels/ of the content that no slot of Data.levels names.
  const std::vector<std::string>& unlistedFiles() const { return unlisted_; }
  /// Errors of the start-up that name no level file.
  const std::vector<std::string>& sharedErrors() const { return sharedErrors_; }
  const std::vector<std::string>& startErrors() const { return startErrors_; }

  /// The content check and the three proofs of the level in `slot` (Survey first).
  LevelReport Check(int slot);

 private:
  RunSetup SetupFor(int slot, game::AutoPlay::Placement placement) const;
  void ReadLevels();
  void FindUnlistedFiles();
  void SortStartErrors();
  std::vector<std::string> StaticErrors(const LevelFacts& level) const;
  ProofResult ProofA(const LevelFacts& level, const RunResult& run) const;
  ProofResult ProofB(const LevelFacts& level, const RunResult& run) const;
  ProofResult ProofC(const LevelFacts& level, const RunResult& run) const;
  FairnessFigures MeasureFairness(const LevelFacts& level, const std::function<void()>& ranOne) const;

  CheckOptions options_;
  std::vector<LevelFacts> levels_;
  std::vector<std::string> unlisted_;
  std::vector<std::string> startErrors_;
  std::vector<std::string> sharedErrors_;
  bool surveyed_ = false;
};

}  // namespace levelcheck
