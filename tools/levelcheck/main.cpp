// wobble_levelcheck: checks levels of the content on the real game, headless: content errors and
// the three proofs every level ships (see LevelChecker.h).
//
//   wobble_levelcheck [--content DIR] [--level N ...] [--level-file PATH ...] [--seconds S]
//                     [--draw-every-frame]
//
// Without --level it checks every level in Data.levels, and every file under levels/ must be in
// one of its slots. Prints one line per level and proof, each run's JSON result line, and a
// summary. Exit code 0 when every checked level passes, 1 when one fails or the game cannot
// start, 2 for a bad command line.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

constexpr const char* kUsage =
    "usage: wobble_levelcheck [options]\n"
    "  --content DIR       content folder (default: the one the game was built with)\n"
    "  --level N ...       check these levels (default: every level in Data.levels)\n"
    "  --level-file PATH   check this level file (a content path) in the slot its id names\n"
    "  --seconds S         a run not finished S seconds after Start counts as not finished (default 30)\n"
    "  --draw-every-frame  draw every frame, as the game does (slower)\n"
    "  --help              this text\n";

struct Command {
  levelcheck::CheckOptions options;
  std::vector<int> slots;
  bool help = false;
  std::string error;
};

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end || value < 1 || value > 1000) return false;
  out = static_cast<int>(value);
  return true;
}

Command Parse(int argc, char** argv) {
  Command c;
  for (int i = 1; i < argc && c.error.empty(); ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--draw-every-frame") {
      c.options.drawEveryFrame = true;
    } else if (arg == "--content" && hasValue) {
      c.options.contentDir = argv[++i];
    } else if (arg == "--level-file" && hasValue) {
      c.options.levelFiles.push_back(argv[++i]);
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      c.options.runSeconds = std::strtof(argv[++i], &end);
      if (!*argv[i] || *end || !(c.options.runSeconds > 0)) c.error = "--seconds takes a positive number";
    } else if (arg == "--level" && hasValue) {
      int slot = 0;
      while (i + 1 < argc && ParseInt(argv[i + 1], slot)) {
        c.slots.push_back(slot);
        ++i;
      }
      if (c.slots.empty()) c.error = "--level takes one or more level numbers";
    } else if (arg == "--content" || arg == "--level-file" || arg == "--seconds" || arg == "--level") {
      c.error = arg + " needs a value";
    } else {
      c.error = "unknown argument '" + arg + "'";
    }
  }
  return c;
}

void Print(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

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

int Run(const Command& command) {
  levelcheck::LevelChecker checker(command.options);
  if (!checker.Survey()) {
    Print("content: FAIL: the game did not start");
    for (const std::string& error : checker.startErrors()) Print("content error: " + error);
    return 1;
  }
  bool ok = true;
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
  int passed = 0;
  for (int slot : slots) {
    const levelcheck::LevelReport report = checker.Check(slot);
    for (const std::string& line : report.Lines()) Print(line);
    if (report.passed()) ++passed;
    else ok = false;
  }
  Print(std::to_string(slots.size()) + " level(s) checked: " + std::to_string(passed) + " passed, " +
        std::to_string(slots.size() - static_cast<size_t>(passed)) + " failed");
  return ok ? 0 : 1;
}

}  // namespace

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
  return Run(command);
}
