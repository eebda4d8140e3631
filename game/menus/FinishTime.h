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
  /// `ticks` in seconds to a tenth, halves up, with `separator` before the tenths: "12.4".
  static std::string Seconds(int ticks, std::string_view separator);
  /// The whole line from the strings "FinishTime", "FinishBestTime" and "DecimalSeparator".
  static std::string Line(int ticks, std::optional<int> bestTicks);
};

}  // namespace game
