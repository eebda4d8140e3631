/*
 * Breaks a text into lines and places them in a box, taking all widths from the measure callback.
 * Layout runs the steps: BreakLines picks character ranges, measure gives each its width, and
 * Place drops the lines that do not fit and sets x and y. Widths must be filled in before Place,
 * because centred and right alignment read them.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int TrimEnd(const std::u32string& text, int begin, int end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  return end;
}

// Anchors are numbered row by row, three to a row, so the enum's order matters: value 5 is row 1,
// column 2, meaning middle height at the right edge.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::u32string& text, const Settings& s,
                                                     const Measure& measure) {
  std::vector<Line> lines;
  const int n = static_cast<int>(text.size());
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.width > 0;
  int start = 0;
  auto emit = [&](int begin, int end) {
    Line line;
    line.begin = begin;
    line.end = TrimEnd(text, begin, end);
    lines.push_back(line);
  };
  int i = 0;
  int lastBreak = -1;  // index just after the last space of the current line
  while (i < n) {
    char32_t c = text[i];
    if (c == U'\n') {
      emit(start, i);
      start = ++i;
      lastBreak = -1;
      continue;
    }
    if (IsSpace(c)) {
      lastBreak = i + 1;
      ++i;
      continue;
    }
    // Requiring i > start leaves at least one character on each wrapped line; without it a box
    // narrower than one character would loop forever.
    if (wrap && i > start && measure(start, i + 1) > s.width) {
      if (lastBreak > start) {
        emit(start, lastBreak);
        start = lastBreak;
      } else {
        // One word wider than the line: break it between characters.
        emit(start, i);
        start = i;
      }
      lastBreak = -1;
      continue;  // re-examine this character on the new line
    }
    ++i;
  }
  // Runs even with nothing left, so an empty text gives one empty line and "a\n" gives two.
  emit(start, n);
  return lines;
}

void TextLayout::Place(std::vector<Line>& lines, const Settings& s) {
  // With fontHeight 10, lineHeight 12 and height 33.6, the third line ends at 34, within the 34.1
  // allowed, and a fourth at 46 is dropped.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Keep the lines that fit whole; half a pixel of slack absorbs rounding of the metrics.
    size_t fit = 0;
    while (fit < lines.size() && s.fontHeight + fit * s.lineHeight <= s.height + 0.5f) ++fit;
    lines.resize(fit);
  }
  if (lines.empty()) return;
  float blockHeight = s.fontHeight + (lines.size() - 1) * s.lineHeight;
  float top = 0;
  switch (Row(s.alignment)) {
    case 0: top = 0; break;
    case 1: top = (s.height - blockHeight) * 0.5f; break;
    default: top = s.height - blockHeight; break;
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    Line& line = lines[k];
    switch (Column(s.alignment)) {
      case 0: line.x = 0; break;
      case 1: line.x = (s.width - line.width) * 0.5f; break;
      default: line.x = s.width - line.width; break;
    }
    line.y = top + k * s.lineHeight;
  }
}

std::vector<TextLayout::Line> TextLayout::Layout(const std::u32string& text, const Settings& settings,
                                                 const Measure& measure) {
  std::vector<Line> lines = BreakLines(text, settings, measure);
  for (Line& line : lines) line.width = line.end > line.begin ? measure(line.begin, line.end) : 0;
  Place(lines, settings);
  return lines;
}

}  // namespace engine
