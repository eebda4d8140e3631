#pragma once
// WorkerPool: runs commands as child processes, at most `jobs` at a time, and hands back each
// one's standard output and exit code in the order the commands were given. The checker runs
// one level per process: the engine keeps process-wide state (the Engine runtime, the current
// level, the statics of the game's components), so two games never share one process.

#include <string>
#include <vector>

namespace levelcheck {

struct WorkerResult {
  std::string output;
  /// The exit code; -1 when the process could not be started or ended by a signal.
  int exitCode = -1;
};

class WorkerPool {
 public:
  explicit WorkerPool(int jobs);

  /// Runs every command (program path first) and waits for all.
  std::vector<WorkerResult> Run(const std::vector<std::vector<std::string>>& commands);

 private:
  int jobs_;
};

}  // namespace levelcheck
