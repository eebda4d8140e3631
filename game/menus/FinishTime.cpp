/*
 * Formats run times from ticks into the finish screen's translated line, rounding to tenths before
 * the pattern is filled.
 */
#include "game/menus/FinishTime.h"

#include <algorithm>

#include "game/widgets/LangStrings.h"

namespace game {

namespace {

constexpr int kTicksPerTenth = 6;  // 60 ticks a second

// Only the first mark is replaced; a text without it stays as it is.
void Replace(std::string& text, std::string_view mark, const std::string& value) {
  if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
}

}  // namespace

std::string FinishTime::Fill(std::string_view pattern, int ticks) {
  // Rounding the total first lets tenths carry into seconds: 597 ticks give 600 / 6 = 100 tenths,
  // shown as 10 and 0.
  const int tenths = (std::max(ticks, 0) + kTicksPerTenth / 2) / kTicksPerTenth;
  std::string text(pattern);
  Replace(text, "{0}", std::to_string(tenths / 10));
  Replace(text, "{1}", std::to_string(tenths % 10));
  return text;
}

std::string FinishTime::Line(int ticks, std::optional<int> bestTicks) {
  std::string line = Fill(LangStrings::GetStr("FinishTime"), ticks);
  if (bestTicks) line += "  \u00B7  " + Fill(LangStrings::GetStr("FinishBestTime"), *bestTicks);
  return line;
}

}  // namespace game
