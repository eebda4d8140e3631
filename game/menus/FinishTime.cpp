#include "game/menus/FinishTime.h"

#include <algorithm>

#include "game/widgets/LangStrings.h"

namespace game {

namespace {

constexpr int kTicksPerTenth = 6;  // 60 ticks a second

// The string `key` with "{0}" replaced by `value`.
std::string Filled(std::string_view key, const std::string& value) {
  std::string text = LangStrings::GetStr(key);
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

std::string FinishTime::Seconds(int ticks, std::string_view separator) {
  const int tenths = (std::max(ticks, 0) + kTicksPerTenth / 2) / kTicksPerTenth;
  return std::to_string(tenths / 10) + std::string(separator) + std::to_string(tenths % 10);
}

std::string FinishTime::Line(int ticks, std::optional<int> bestTicks) {
  const std::string separator = LangStrings::GetStr("DecimalSeparator");
  std::string line = Filled("FinishTime", Seconds(ticks, separator));
  if (bestTicks) line += "  \u00B7  " + Filled("FinishBestTime", Seconds(*bestTicks, separator));
  return line;
}

}  // namespace game
