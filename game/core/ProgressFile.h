#pragma once
// ProgressFile: reads and writes "savedata.json" in the data folder. The text is the progress as
// pretty-printed JSON: {"levelScores": [{"starBig": .., "starNormal": .., "starSecret": ..}, ...]},
// one element per slot in slot order, rewritten whole and atomically (DataFolder).
//
// Reading never loses a player's file: a file that is not JSON, or whose "levelScores" is not an
// array of objects, is moved aside to "savedata.json.bad" (numbered when one exists already) and
// the game starts with empty progress. A file without "levelScores" reads as no file. Missing
// flags read as false, members of other names are ignored, and a flag that is not a bool reads
// as false with one log line.

#include <optional>
#include <string>
#include <string_view>

#include "game/core/ProgressData.h"

namespace game {

class ProgressFile {
 public:
  static constexpr const char* kFileName = "savedata.json";
  static constexpr const char* kBadSuffix = ".bad";

  /// The progress in the file; none when there is no usable file.
  static std::optional<ProgressData> Load();
  /// Writes the whole file. False, with a log line saying why, when it could not be written.
  static bool Save(const ProgressData& progress);

  /// The file's text for `progress`.
  static std::string ToText(const ProgressData& progress);
  /// Parses `text`; none when it is not a usable progress (`damaged` says whether the text is
  /// broken rather than merely without "levelScores").
  static std::optional<ProgressData> FromText(std::string_view text, bool& damaged);
};

}  // namespace game
