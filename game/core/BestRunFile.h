#pragma once
// BestRunFile: the best run of each level, kept in "bestruns.json" in the data folder so the
// level select can show it again: the placement the run started with (effector kinds, positions,
// angles, in the order they were placed), the stars it took and its length in physics ticks.
//
//   {"bestRuns": [{"level": 7, "stars": {"big": 1, "normal": 2, "secret": 0}, "ticks": 553,
//                  "time": 9.217, "startTick": 140, "placement": [{"type": "Impulse", "position": [x, y], "angle": a}]}]}
//
// A run replaces a level's record only when it is better: more stars, then fewer ticks. "time"
// is the ticks in seconds, written for people; the ticks are what is read. Positions and angles
// are the floats themselves (JSON numbers read back bit for bit), so a replay places exactly what
// the run had. "startTick" is the physics tick of the level's attempt (ticks since it was built)
// on which Start was pressed, so a replay starts with every prop as it was; files written before
// it have none, and their runs start as soon as the level is loaded. The file is rewritten whole
// and atomically (DataFolder). A file that cannot be read or is not a valid record list (any
// entry of the wrong shape, an unknown effector kind, a number out of range, a level twice) is
// moved aside as "bestruns.json.bad" (numbered when one exists) and the game goes on with no
// records; when it cannot be moved aside it is left alone and this run writes no records over it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Level.h"

namespace game {

/// One level's run.
struct BestRun {
  int level = 0;
  int bigTaken = 0, normalTaken = 0, secretTaken = 0;
  /// Physics ticks from Start to the finish.
  int ticks = 0;
  /// Physics ticks from the attempt's build to Start; none in files that predate it.
  std::optional<int> startTick;
  /// The effectors in the level when Start was pressed.
  std::vector<SolvedEffectorPosition> placement;

  int stars() const { return bigTaken + normalTaken + secretTaken; }
  float seconds() const;
  /// More stars, then fewer ticks.
  bool Beats(const BestRun& kept) const;
};

class BestRunFile {
 public:
  static constexpr const char* kFileName = "bestruns.json";
  static constexpr const char* kBadSuffix = ".bad";
  /// Bounds beyond which a file is damaged rather than a record.
  static constexpr size_t kMaxRuns = 10000;
  static constexpr size_t kMaxPlacement = 256;
  static constexpr int kMaxTicks = 60 * 60 * 60 * 24;
  static constexpr float kMaxCoordinate = 10000;

  /// The level's record; none when it has none. Reads the file on first use.
  static std::optional<BestRun> Find(int level);
  /// Keeps `run` when it beats the level's record (or the level has none) and writes the file.
  /// True when it became the record.
  static bool Offer(const BestRun& run);
  /// Every record, by level.
  static const std::map<int, BestRun>& All();

  static std::string ToText(const std::map<int, BestRun>& runs);
  /// Parses `text`; none, with `why` saying what is wrong, when it is not a valid record list.
  static std::optional<std::map<int, BestRun>> FromText(std::string_view text, std::string& why);

  /// Forgets what was read (Engine::Reset, and a test that rewrites the file).
  static void ResetStatics();

 private:
  static void EnsureLoaded();
  static bool Save();
};

}  // namespace game
