/*
 * Runs the level checker as a child process and turns its printed report into a result. Start
 * checks the paths, builds the arguments and spawns the child with its output on a pipe; Poll then
 * drains the pipe, cuts the text into lines for ReadLine and reaps the child once it ends. Finish,
 * reached from Poll and Cancel, closes the pipe and settles the final state from the exit status
 * and the summary line. A positive pid_ means a child still has to be reaped, and every later step
 * hangs on it.
 */
#include "game/editor/LevelCheckJob.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

extern char** environ;

namespace game {

namespace fs = std::filesystem;

namespace {

// Used for the lookup and the messages; ReadLine has the same name in a literal of its own, so a
// rename has to touch both.
constexpr const char* kCheckerName = "wobble_levelcheck";
// A report has a few dozen lines; a child printing without end is cut off here.
constexpr size_t kMaxLines = 2000;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Any word other than these two counts as a failure, including the upper-case FAIL the checker
// prints.
LevelCheckProof::Verdict VerdictOf(const std::string& word) {
  if (word == "pass") return LevelCheckProof::Verdict::Pass;
  if (word == "skipped") return LevelCheckProof::Verdict::Skipped;
  return LevelCheckProof::Verdict::Fail;
}

// "tolerance 95% (38/40)" in the summary line.
void ReadFigure(const std::string& summary, const char* name, LevelCheckFigure& figure) {
  // The printed percentage is matched but not kept: "tolerance 95% (38/40)" stores count 38 and
  // runs 40, and share() works out 0.95 again. The name goes into the pattern as it is, so it must
  // hold no regex characters.
  const std::regex pattern(std::string(name) + " [0-9]+% \\(([0-9]+)/([0-9]+)\\)");
  std::smatch m;
  if (!std::regex_search(summary, m, pattern)) return;
  figure.measured = true;
  figure.count = std::stoi(m[1]);
  figure.runs = std::stoi(m[2]);
}

// The checker names the bar only when a figure misses it: "(the bar: tolerance at least 50%,
// triviality at most 10%)".
void ReadBar(const std::string& summary, LevelCheckResult& r) {
  // Without a bar in the line both figures count as passed, even ones that were not measured, so
  // read passed together with measured.
  r.tolerance.passed = r.triviality.passed = true;
  std::smatch m;
  if (!std::regex_search(summary, m, std::regex("\\(the bar: tolerance at least ([0-9]+)%, triviality at most ([0-9]+)%\\)")))
    return;
  r.tolerance.bar = std::stoi(m[1]) / 100.0;
  r.triviality.bar = std::stoi(m[2]) / 100.0;
  // Needs the counts that ReadFigure stored. The small margin keeps rounding from failing an exact
  // hit: 4 of 40 against a 10% triviality bar passes, while 19 of 40 (0.475) misses a 50%
  // tolerance bar.
  r.tolerance.passed = r.tolerance.share() + 1e-9 >= r.tolerance.bar;
  r.triviality.passed = r.triviality.share() <= r.triviality.bar + 1e-9;
}

}  // namespace

LevelCheckJob::~LevelCheckJob() { Cancel(); }

std::string LevelCheckJob::FindChecker() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path checker = self.parent_path() / kCheckerName;
  if (!fs::is_regular_file(checker, ec) || ::access(checker.c_str(), X_OK) != 0) return {};
  return checker.string();
}

bool LevelCheckJob::done() const {
  const auto s = result_.state;
  // Error and Cancelled count as done too, so a caller waiting on done() also stops after a failed
  // start.
  return s != LevelCheckResult::State::Idle && s != LevelCheckResult::State::Running;
}

bool LevelCheckJob::Start(const std::string& checker, const std::string& levelFile, const LevelCheckOptions& options) {
  if (running()) {
    result_.error = "a check is running already";
    return false;
  }
  // Clears the previous check's report first, since ReadLine only appends to the lists.
  result_ = LevelCheckResult();
  progress_ = 0;
  pending_.clear();
  std::error_code ec;
  const fs::path level = fs::absolute(levelFile, ec).lexically_normal();
  if (checker.empty() || ::access(checker.c_str(), X_OK) != 0) {
    result_.state = LevelCheckResult::State::Error;
    result_.error = "the level checker (" + std::string(kCheckerName) + ") is not installed beside the game";
    return false;
  }
  if (ec || !fs::is_regular_file(level, ec)) {
    result_.state = LevelCheckResult::State::Error;
    result_.error = levelFile + ": no such level file";
    return false;
  }
  // An argument array, no shell: the file's name is one argument whatever it holds.
  std::vector<std::string> args{checker, "--level-file", level.string(), "--verbose", "--progress", "--jobs", "1"};
  char seconds[32];
  // %g writes 30 as "30" and 7.5 as "7.5", without trailing zeros.
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(options.runSeconds));
  args.insert(args.end(), {"--seconds", seconds, "--seed", std::to_string(options.seed)});
  // Turning fairness off wins over fullFairness. With fairness on but not full, neither flag is
  // passed and the checker uses its default.
  if (!options.fairness) args.push_back("--no-fairness");
  else if (options.fullFairness) args.push_back("--fairness");
  if (!options.contentDir.empty()) args.insert(args.end(), {"--content", options.contentDir});
  // These pointers lead into the strings of args, so args must be complete by now and stay
  // unchanged until the spawn. The null entry ends the array.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Entry 0 is the read end that becomes fd_. The parent has to close its copy of entry 1 after
  // the spawn, or read would never report the end of the output.
  int pipeFds[2];
  // Close-on-exec keeps both original descriptors out of the checker; the copies made by dup2 at 1
  // and 2 lose that flag and stay open there.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result_.state = LevelCheckResult::State::Error;
    result_.error = std::string("cannot start the level checker: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  // Errors share the pipe with the report, so ReadLine sees the checker's complaints as well.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so Cancel reaches any worker it starts;
  // and it starts with no signal blocked or ignored that the game may block or ignore.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGTERM, SIGINT, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  // The values set below take effect only because their flags are named here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Group 0 means a new group numbered after the child's own pid, which is why Cancel can signal
  // -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so the message below uses that value and not
  // errno.
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    result_.state = LevelCheckResult::State::Error;
    result_.error = std::string("cannot start the level checker: ") + std::strerror(spawned);
    return false;
  }
  ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  fd_ = pipeFds[0];
  result_.state = LevelCheckResult::State::Running;
  return true;
}

// Reads until the non-blocking pipe is empty, then hands over the complete lines. A read may stop
// in the middle of a line; the rest waits in pending_ for the next call.
void LevelCheckJob::TakeOutput() {
  if (fd_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {  // every writer is gone
      ::close(fd_);
      fd_ = -1;
    }
    break;
  }
  for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    // Lines beyond the limit are still taken off the pipe, so the child does not block on a full
    // one; they are just not kept or parsed.
    if (result_.lines.size() < kMaxLines) ReadLine(line, result_, progress_);
  }
}

void LevelCheckJob::Poll() {
  if (!running()) return;
  TakeOutput();
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_ || (r < 0 && errno == ECHILD)) {
    // What it printed just before it ended is in the pipe already (it cannot have ended while
    // blocked on a full pipe).
    TakeOutput();
    // The last line may lack its newline, and no more output will come to complete it.
    if (!pending_.empty()) ReadLine(pending_, result_, progress_);
    pending_.clear();
    // -1 tells Finish that the child is gone but its exit status could not be had.
    Finish(r == pid_ ? status : -1);
  }
}

void LevelCheckJob::Finish(int status) {
  pid_ = -1;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Cancel sets its state before calling here, so that a stopped check is not judged by its exit
  // status.
  if (result_.state == LevelCheckResult::State::Cancelled) return;
  progress_ = 1;
  // Reaped by someone else (SIGCHLD ignored): the report's own verdict stands.
  const bool reapedElsewhere = status == -1 && !result_.summary.empty();
  const bool exited = reapedElsewhere || (status >= 0 && WIFEXITED(status));
  const int code = reapedElsewhere ? (result_.summary.find(": pass: ") != std::string::npos ? 0 : 1)
                   : exited       ? WEXITSTATUS(status)
                                  : -1;
  // Exit codes 0 and 1 are verdicts only when a summary was read. Exit 0 without one, or exit 2
  // with one, ends as Error.
  if (exited && (code == 0 || code == 1) && !result_.summary.empty()) {
    result_.state = code == 0 ? LevelCheckResult::State::Passed : LevelCheckResult::State::Failed;
    return;
  }
  result_.state = LevelCheckResult::State::Error;
  // A reason the checker gave itself is kept, as it says more than the exit code.
  if (result_.error.empty())
    result_.error = exited ? "the level checker ended without a result (exit " + std::to_string(code) + ")"
                           : "the level checker ended abnormally";
}

void LevelCheckJob::Cancel() {
  if (!running()) return;
  ::kill(-pid_, SIGTERM);
  int status = 0;
  // Gives the child about a second (100 waits of 10 ms) to end by itself. If the loop reaps it,
  // the next waitpid returns -1 instead of 0 and the SIGKILL is skipped.
  for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  result_.state = LevelCheckResult::State::Cancelled;
  Finish(status);
}

void LevelCheckJob::Wait() {
  while (running()) {
    Poll();
    if (running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Sorts one line by the first pattern that fits; a line that fits none is still kept in lines. The
// patterns are static so they are compiled once and not for each line.
void LevelCheckJob::ReadLine(const std::string& line, LevelCheckResult& r, double& progress) {
  r.lines.push_back(line);
  static const std::regex progressLine("^level [0-9]+ progress ([0-9]+)/([0-9]+)$");
  static const std::regex proofLine("^level [0-9]+ ([ABC]) \\([^)]*\\): (pass|FAIL|skipped): (.*)$");
  static const std::regex summaryLine("^level [0-9]+: (pass|FAIL): .*$");
  static const std::regex levelContentError("^level [0-9]+ content error: (.*)$");
  std::smatch m;
  if (std::regex_match(line, m, progressLine)) {
    // 12/20 gives 0.6, while 20/20 gives 0.99 and Finish sets the 1.
    const int done = std::stoi(m[1]), total = std::stoi(m[2]);
    // Full only once the report is read.
    if (total > 0) progress = std::min(0.99, static_cast<double>(done) / total);
  } else if (std::regex_match(line, m, proofLine)) {
    r.proofs.push_back({m[1].str()[0], VerdictOf(m[2]), m[3]});
  } else if (std::regex_match(line, m, summaryLine)) {
    r.summary = line;
    // Both figures come before ReadBar, which compares their shares.
    ReadFigure(line, "tolerance", r.tolerance);
    ReadFigure(line, "triviality", r.triviality);
    ReadBar(line, r);
  } else if (std::regex_match(line, m, levelContentError)) {
    r.contentErrors.push_back(m[1]);
  } else if (StartsWith(line, "content error: ")) {
    r.contentErrors.push_back(line.substr(std::strlen("content error: ")));
  } else if (StartsWith(line, "content: FAIL: ")) {
    r.error = line.substr(std::strlen("content: FAIL: "));
  } else if (StartsWith(line, "wobble_levelcheck: ")) {
    r.error = line;
  }
}

}  // namespace game
