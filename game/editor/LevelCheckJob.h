#pragma once
// LevelCheckJob: the level checker's proofs and fairness figures on an edited level, run in the
// background as a child process of the installed checker (wobble_levelcheck next to the game's
// executable), so the game's process-wide state is never shared with a second game. The child
// is started from an argument array (no shell), the level file passed as one argument; its
// progress and report are read from its output, line by line, without blocking the frame.
//
// Poll() once a frame; progress() goes 0..1; once done() the result holds the content errors,
// proofs A, B, C with the checker's own words, and the tolerance and triviality figures.

#include <sys/types.h>

#include <string>
#include <vector>

namespace game {

struct LevelCheckProof {
  /// 'A', 'B' or 'C'.
  char proof = 'A';
  enum class Verdict { Pass, Fail, Skipped } verdict = Verdict::Fail;
  /// The checker's words ("the ball finished in 9.2 s").
  std::string detail;
};

struct LevelCheckFigure {
  bool measured = false;
  int runs = 0, count = 0;
  /// The share the level is held to: at least (tolerance) or at most (triviality).
  double bar = 0;
  bool passed = false;
  double share() const { return runs ? static_cast<double>(count) / runs : 0.0; }
};

struct LevelCheckResult {
  enum class State { Idle, Running, Passed, Failed, Error, Cancelled } state = State::Idle;
  /// Content errors, each as the checker printed it.
  std::vector<std::string> contentErrors;
  std::vector<LevelCheckProof> proofs;
  LevelCheckFigure tolerance, triviality;
  /// The checker's one line for the level ("level 6: pass: content ok, A pass, ...").
  std::string summary;
  /// Why the check could not run (no checker, it crashed); empty otherwise.
  std::string error;
  /// Every line the checker printed, for a details view.
  std::vector<std::string> lines;
};

struct LevelCheckOptions {
  bool fairness = true;
  /// The designer's full figures (100 random placements) rather than CI's 20.
  bool fullFairness = false;
  float runSeconds = 30;
  unsigned seed = 1;
  /// The content folder the game uses; empty for the checker's own default.
  std::string contentDir;
};

class LevelCheckJob {
 public:
  LevelCheckJob() = default;
  ~LevelCheckJob();  // cancels a running check
  LevelCheckJob(const LevelCheckJob&) = delete;
  LevelCheckJob& operator=(const LevelCheckJob&) = delete;

  /// The checker beside the running executable ("<dir of /proc/self/exe>/wobble_levelcheck");
  /// empty when there is none.
  static std::string FindChecker();
  /// Starts checking the level file `levelFile` (a path on disk, made absolute) with `checker`.
  /// False, with the result's error set, when a check is running or the child cannot start.
  bool Start(const std::string& checker, const std::string& levelFile, const LevelCheckOptions& options = {});
  /// Reads what the child printed since the last call; reaps it when it ended. Never blocks.
  void Poll();
  /// Stops the child (SIGTERM, then SIGKILL) and reaps it; the state becomes Cancelled.
  void Cancel();
  /// Polls until the check ends (tests and tools).
  void Wait();

  bool running() const { return pid_ > 0; }
  bool done() const;
  /// 0 before the first trial, 1 when done.
  double progress() const { return progress_; }
  const LevelCheckResult& result() const { return result_; }

  /// Reads one line of the checker's output into `result` and `progress` (its report lines and
  /// its "progress N/M" lines). Public for tests of the parsing.
  static void ReadLine(const std::string& line, LevelCheckResult& result, double& progress);

 private:
  void Finish(int status);
  void TakeOutput();

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
  double progress_ = 0;
  LevelCheckResult result_;
};

}  // namespace game
