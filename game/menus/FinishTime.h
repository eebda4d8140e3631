#pragma once
// FinishTime: the finish screen's line with the run's time and, when a best run of the level is
// kept, the best one's, in tenths of a second in the player's language ("Time 12.4 s · Best 11.9 s",
// "Время 12,4 с · Рекорд 11,9 с"). Times come from physics ticks (GameController::runTicks), so
// they read the same at every fast-forward speed.

#include <optional>
#include <string>
#include <string_view>

namespace game {

class FinishTime {
 public:
  /// `pattern` with "{0}" replaced by the whole seconds of `ticks` and "{1}" by the tenths
  /// (rounded, halves up): "Time {0}.{1} s" and 744 ticks give "Time 12.4 s".
  static std::string Fill(std::string_view pattern, int ticks);
  /// The whole line from the strings "FinishTime" and "FinishBestTime".
  static std::string Line(int ticks, std::optional<int> bestTicks);
};

}  // namespace game
