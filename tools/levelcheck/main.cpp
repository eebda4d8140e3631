// wobble_levelcheck: checks levels of the content on the real game, headless: content errors,
// the three proofs every level ships and the two fairness figures (see LevelChecker.h), and
// draws previews of the solved levels.
//
//   wobble_levelcheck [--content DIR] [--level N ...] [--level-file PATH ...] [--seconds S]
//                     [--fairness | --no-fairness] [--seed N] [--jobs N] [--preview DIR]
//                     [--verbose] [--progress] [--draw-every-frame]
//
// Without --level it checks every level in Data.levels, and every file under levels/ must be in
// one of its slots. Prints one line per level (the full report of a level that fails, or of every
// level with --verbose) and closes with "N passed, M failed". Levels run in parallel, one child
// process each (the engine's state is process-wide). Exit code 0 when every checked level
// passes, 1 when one fails or the game cannot start, 2 for a bad command line.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/Preview.h"
#include "tools/levelcheck/WorkerPool.h"

namespace {

// The designer's hand run draws more random placements than the default (the CI run).
constexpr int kHandTrivialityTrials = 100;

// Nothing ties the figures in this text to the code: the 100 random-placement runs repeat
// kHandTrivialityTrials, so the two have to change together.
constexpr const char* kUsage =
    "usage: wobble_levelcheck [options]\n"
    "  --content DIR       content folder (default: the one the game was built with)\n"
    "  --level N ...       check these levels (default: every level in Data.levels)\n"
    "  --level-file PATH   check this level file in the slot its id names: a content path, or a file\n"
    "                      outside the content given as an absolute path or one starting with ./ or ../\n"
    "  --seconds S         a run not finished S seconds after Start counts as not finished (default 30)\n"
    "  --fairness          the full fairness figures: 40 tolerance and 100 random-placement runs\n"
    "                      (default: 40 and 20, as CI runs them)\n"
    "  --no-fairness       the content check and the three proofs only\n"
    "  --seed N            seed of the fairness runs (default 1)\n"
    "  --jobs N            levels checked at once, one process each (default: one per core)\n"
    "  --preview DIR       also write DIR/levelNN.png: the level, its solution placed, the solved run's trail\n"
    "  --verbose           the full report of every level, not only of those that fail\n"
    "  --progress          a line \"level N progress D/T\" after each run of a level checked in this process\n"
    "  --draw-every-frame  draw every frame, as the game does (slower)\n"
    "  --help              this text\n";

// Everything the command line asked for. Parse fills it once and the rest of the program only
// reads it; a non-empty error means the other fields must not be used.
struct Command {
  levelcheck::CheckOptions options;
  std::vector<int> slots;
  std::string previewDir;
  // 0 means not given; Parse then replaces it with a number taken from the machine's cores.
  int jobs = 0;
  bool verbose = false;
  /// Print a line after each run (the editor's check reads them for its progress bar).
  bool progress = false;
  // Kept apart from options.fairness so that Parse can see both fairness flags given together, and
  // so that WorkerCommand can hand the flag on to a child.
  bool handFairness = false;
  /// A child of a parallel run: check the one level given, print its lines only.
  bool worker = false;
  bool help = false;
  std::string error;
};

// puts adds the newline. The flush sends each line out at once even when stdout is a pipe, which
// the C library would otherwise buffer in blocks.
void Print(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

// Takes the text only if all of it is a number within lo and hi: "12" passes, while "", "12x" and,
// with the default range, "0" fail. On failure `out` keeps its old value.
bool ParseInt(const char* text, int& out, long lo = 1, long hi = 1000) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end || value < lo || value > hi) return false;
  out = static_cast<int>(value);
  return true;
}

// Parse asks this only after the branches that need a following value have been passed over, so a
// match means the option stood last on the line. A new option with a value belongs in both places,
// or it is reported as unknown when its value is left out.
bool TakesValue(const std::string& arg) {
  return arg == "--content" || arg == "--level-file" || arg == "--seconds" || arg == "--level" || arg == "--seed" ||
         arg == "--jobs" || arg == "--preview";
}

// Reads the arguments left to right and stops at the first error. Settings that depend on several
// flags, or on a flag being absent, are worked out after the loop, so the order of the flags does
// not matter.
Command Parse(int argc, char** argv) {
  Command c;
  for (int i = 1; i < argc && c.error.empty(); ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    int number = 0;
    if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--draw-every-frame") {
      c.options.drawEveryFrame = true;
    } else if (arg == "--fairness") {
      c.handFairness = true;
    } else if (arg == "--no-fairness") {
      c.options.fairness = false;
    } else if (arg == "--verbose") {
      c.verbose = true;
    } else if (arg == "--progress") {
      c.progress = true;
    } else if (arg == "--worker") {
      c.worker = true;
    } else if (arg == "--content" && hasValue) {
      c.options.contentDir = argv[++i];
    } else if (arg == "--preview" && hasValue) {
      c.previewDir = argv[++i];
    } else if (arg == "--level-file" && hasValue) {
      c.options.levelFiles.push_back(levelcheck::LevelFileName(argv[++i]));
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      c.options.runSeconds = std::strtof(argv[++i], &end);
      // `i` already points at the value here. The first test refuses an empty string, the second
      // trailing text such as "30s", and the negated comparison refuses NaN along with zero and
      // negatives.
      if (!*argv[i] || *end || !(c.options.runSeconds > 0)) c.error = "--seconds takes a positive number";
    } else if (arg == "--seed" && hasValue) {
      if (!ParseInt(argv[++i], number, 0, 2147483647)) c.error = "--seed takes a whole number";
      c.options.fairnessOptions.seed = static_cast<uint32_t>(number);
    } else if (arg == "--jobs" && hasValue) {
      if (!ParseInt(argv[++i], number, 1, 256)) c.error = "--jobs takes a number from 1 to 256";
      c.jobs = number;
    } else if (arg == "--level" && hasValue) {
      int slot = 0;
      // Takes numbers until the next argument is not one, and leaves that argument to the outer
      // loop: "--level 3 5 --verbose" gives slots 3 and 5, then reads --verbose as usual. Repeated
      // numbers are kept, and several --level options add up.
      while (i + 1 < argc && ParseInt(argv[i + 1], slot)) {
        c.slots.push_back(slot);
        ++i;
      }
      if (c.slots.empty()) c.error = "--level takes one or more level numbers";
    } else if (TakesValue(arg)) {
      c.error = arg + " needs a value";
    } else {
      c.error = "unknown argument '" + arg + "'";
    }
  }
  if (c.handFairness && !c.options.fairness) c.error = "--fairness and --no-fairness exclude each other";
  if (c.handFairness) c.options.fairnessOptions.trivialityTrials = kHandTrivialityTrials;
  // WorkerCommand does not pass --progress on, so only levels checked in this process print these
  // lines.
  if (c.progress)
    c.options.onProgress = [](int slot, int done, int total) {
      Print("level " + std::to_string(slot) + " progress " + std::to_string(done) + "/" + std::to_string(total));
    };
  // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into 1.
  // 8 cores give 8 jobs and 128 give 64; only an explicit --jobs goes higher.
  if (c.jobs == 0) c.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
  return c;
}

// Slots given with --level win, even beside --level-file, and are returned as typed without a look
// at the loaded levels. Otherwise the surveyed levels are taken, narrowed to those whose file
// matches a --level-file name exactly. The result can be empty, which Run reports as a failure.
std::vector<int> SlotsToCheck(const Command& command, const levelcheck::LevelChecker& checker) {
  if (!command.slots.empty()) return command.slots;
  std::vector<int> slots;
  for (const levelcheck::LevelFacts& level : checker.levels()) {
    const bool named = command.options.levelFiles.empty() ||
                       std::find(command.options.levelFiles.begin(), command.options.levelFiles.end(), level.file) !=
                           command.options.levelFiles.end();
    if (named) slots.push_back(level.slot);
  }
  return slots;
}

// "level06.png": sorted by name, the files come in level order.
std::string PreviewFile(const std::string& dir, int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.png", slot);
  return (std::filesystem::path(dir) / name).string();
}

levelcheck::RunSetup PreviewSetup(const Command& command, int slot) {
  levelcheck::RunSetup setup;
  setup.contentDir = command.options.contentDir;
  setup.level = slot;
  setup.levelFiles = command.options.levelFiles;
  // Counts 60 frames to the second and cuts any fraction: 30 seconds give 1800 frames, 2.51
  // seconds give 150.
  setup.runLimitFrames = static_cast<int>(command.options.runSeconds * 60.0f);
  return setup;
}

// One level in this process: its lines, and whether it passed.
bool CheckHere(const Command& command, levelcheck::LevelChecker& checker, int slot, std::vector<std::string>& lines) {
  const levelcheck::LevelReport report = checker.Check(slot);
  bool ok = report.passed();
  // The full report replaces the contents of `lines`, so callers pass an empty vector and the
  // preview line is added afterwards.
  if (ok && !command.verbose) lines.push_back(report.Summary());
  else lines = report.Lines();
  if (command.previewDir.empty()) return ok;
  const std::string file = PreviewFile(command.previewDir, slot);
  std::string error;
  // The preview is made for failing levels too. Write also returns false when the picture exists
  // but the solved run did not finish, so a level that passed its check can still fail here.
  if (levelcheck::Preview(PreviewSetup(command, slot)).Write(file, error)) {
    lines.push_back("level " + std::to_string(slot) + " preview: " + file);
  } else {
    lines.push_back("level " + std::to_string(slot) + " preview: FAIL: " + error);
    ok = false;
  }
  return ok;
}

// Children are started by path, without a search through PATH, so a bare program name from argv[0]
// might not be found. On Linux /proc/self/exe links to the running program; where it cannot be
// read, argv[0] is used as it stands.
std::string SelfPath(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

// The child's command: the same options, one level, in this process.
std::vector<std::string> WorkerCommand(const Command& command, const std::string& self, int slot) {
  // Run expects exactly one slot from a worker. The argument after the slot number is always
  // another option, which ends the number list Parse reads for --level.
  std::vector<std::string> args{self, "--worker", "--jobs", "1", "--level", std::to_string(slot)};
  const levelcheck::CheckOptions& o = command.options;
  if (!o.contentDir.empty()) args.insert(args.end(), {"--content", o.contentDir});
  for (const std::string& file : o.levelFiles) args.insert(args.end(), {"--level-file", file});
  std::ostringstream seconds;
  seconds << o.runSeconds;
  args.insert(args.end(), {"--seconds", seconds.str(), "--seed", std::to_string(o.fairnessOptions.seed)});
  // At most one of the two fairness flags is added, since Parse refuses a command line with both.
  // An option that affects a check has to be added in this function as well, or parallel runs will
  // ignore it.
  if (!o.fairness) args.push_back("--no-fairness");
  if (command.handFairness) args.push_back("--fairness");
  if (o.drawEveryFrame) args.push_back("--draw-every-frame");
  if (command.verbose) args.push_back("--verbose");
  if (!command.previewDir.empty()) args.insert(args.end(), {"--preview", command.previewDir});
  return args;
}

// Returns how many slots passed. With one job or one slot the checks run here, sharing the
// checker, and print level by level. Otherwise each slot gets a child, and nothing is printed
// until all have ended; the output then follows slot order, because results[i] belongs to
// slots[i].
int CheckSlots(const Command& command, levelcheck::LevelChecker& checker, const std::vector<int>& slots,
               const std::string& self) {
  int passed = 0;
  if (command.jobs <= 1 || slots.size() <= 1) {
    for (int slot : slots) {
      std::vector<std::string> lines;
      if (CheckHere(command, checker, slot, lines)) ++passed;
      for (const std::string& line : lines) Print(line);
    }
    return passed;
  }
  std::vector<std::vector<std::string>> commands;
  for (int slot : slots) commands.push_back(WorkerCommand(command, self, slot));
  const std::vector<levelcheck::WorkerResult> results = levelcheck::WorkerPool(command.jobs).Run(commands);
  for (size_t i = 0; i < results.size(); ++i) {
    std::fputs(results[i].output.c_str(), stdout);
    // A child that exits with 1 has already printed its failure. Any other code, such as 2 for a
    // refused command line or -1 for a signal or a failed start, gets a line here so that the
    // level is named.
    if (results[i].exitCode == 0) ++passed;
    else if (results[i].exitCode != 1)
      Print("level " + std::to_string(slots[i]) + ": FAIL: its check ended abnormally (exit " +
            std::to_string(results[i].exitCode) + ")");
  }
  std::fflush(stdout);
  return passed;
}

// Turns the whole check into the exit code. Survey comes before any question to the checker about
// levels or files, in a worker too, since each process has its own checker.
int Run(const Command& command, const std::string& self) {
  if (!command.previewDir.empty()) {
    std::error_code ec;
    // An error here is not reported; if the folder is missing later, the preview of each level
    // fails with its own message.
    std::filesystem::create_directories(command.previewDir, ec);
  }
  levelcheck::LevelChecker checker(command.options);
  if (!checker.Survey()) {
    Print("content: FAIL: the game did not start");
    for (const std::string& error : checker.startErrors()) Print("content error: " + error);
    return 1;
  }
  // A worker leaves before the content-wide checks and the closing totals, which the parent prints
  // once for all levels.
  if (command.worker) {
    std::vector<std::string> lines;
    const bool ok = command.slots.size() == 1 && CheckHere(command, checker, command.slots[0], lines);
    for (const std::string& line : lines) Print(line);
    return ok ? 0 : 1;
  }
  // Collects failures that belong to no single slot. The levels are still checked after one, so a
  // run can close with "12 passed, 0 failed" and yet exit with 1.
  bool ok = true;
  // Files without a slot count only in an unrestricted run; with --level or --level-file they are
  // not looked at.
  const bool everything = command.slots.empty() && command.options.levelFiles.empty();
  if (everything) {
    for (const std::string& file : checker.unlistedFiles()) {
      Print("content error: " + file + ": no slot of Data.levels names it");
      ok = false;
    }
  }
  for (const std::string& file : command.options.levelFiles) {
    if (checker.FindFile(file)) continue;
    Print("content error: " + file + ": no level was loaded from it");
    ok = false;
  }
  const std::vector<int> slots = SlotsToCheck(command, checker);
  if (slots.empty()) {
    Print("content: FAIL: no level to check");
    for (const std::string& error : checker.startErrors()) Print("content error: " + error);
    return 1;
  }
  const int passed = CheckSlots(command, checker, slots, self);
  if (passed != static_cast<int>(slots.size())) ok = false;
  Print(std::to_string(passed) + " passed, " + std::to_string(static_cast<int>(slots.size()) - passed) + " failed");
  return ok ? 0 : 1;
}

}  // namespace

// Refuses a bad command line before any game starts. Errors are tested before --help, so "--help
// --bogus" prints the error and exits with 2.
int main(int argc, char** argv) {
  const Command command = Parse(argc, argv);
  if (!command.error.empty()) {
    std::fprintf(stderr, "wobble_levelcheck: %s\n\n%s", command.error.c_str(), kUsage);
    return 2;
  }
  if (command.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!command.options.contentDir.empty() && !std::filesystem::is_directory(command.options.contentDir)) {
    std::fprintf(stderr, "wobble_levelcheck: --content %s: no such folder\n", command.options.contentDir.c_str());
    return 2;
  }
  // Every error the game logs is in the report, with the level it belongs to.
  engine::Log::SetQuiet(true);
  return Run(command, SelfPath(argv[0]));
}
