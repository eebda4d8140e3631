#pragma once
// ProgressFile: reads and writes "savedata.json" in the data folder. The text is the progress as
// pretty-printed JSON: {"levelScores": [{"starBig": .., "starNormal": .., "starSecret": ..}, ...]},
// one element per slot in slot order, rewritten whole and atomically (DataFolder).
//
// Reading never loses a player's file: a file that cannot be read, is not JSON (or nests too
// deep, or holds a number beyond double range), is JSON of another shape (no "levelScores"), or
// whose "levelScores" is not an array of at most kMaxEntries objects, is moved aside to
// "savedata.json.bad" (numbered when one exists already) and the game starts with empty
// progress. When it cannot be moved aside (no free name, a read-only folder), it is left as it
// is and no write replaces it this run: the progress is kept in memory and Save refuses with a
// log line. Missing flags read as false, members of other names are ignored, and a flag that is
// not a bool reads as false with a log line (the first few; then a count).

#include <optional>
#include <string>
#include <string_view>

#include "game/core/ProgressData.h"

namespace game {

class ProgressFile {
 public:
  static constexpr const char* kFileName = "savedata.json";
  static constexpr const char* kBadSuffix = ".bad";
  /// More entries than any content has slots: a longer list is a damaged file.
  static constexpr size_t kMaxEntries = 10000;

  /// The progress in the file; none when there is no usable file.
  static std::optional<ProgressData> Load();
  /// Writes the whole file. False, with a log line saying why, when it could not be written.
  static bool Save(const ProgressData& progress);

  /// The file's text for `progress`.
  static std::string ToText(const ProgressData& progress);
  /// Parses `text`; none, with `damaged` set and `why` saying what is wrong, when it is not a
  /// usable progress.
  static std::optional<ProgressData> FromText(std::string_view text, bool& damaged);
  static std::optional<ProgressData> FromText(std::string_view text, bool& damaged, std::string* why);
  /// True when this run must not write the file (it was not understood and is still there).
  static bool writeRefused();
};

}  // namespace game
