#pragma once
// TextLayout: breaks a text into lines inside a rectangle and places them by alignment. Pure
// geometry: the caller measures spans of characters with its fonts, so the rules (wrapping at
// spaces, breaking words longer than a line, explicit newlines, truncating lines that do not fit)
// are tested without any font.

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Where the text block sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class TextLayout {
 public:
  struct Settings {
    float width = 0, height = 0;     // the rectangle, pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineHeight = 0;            // distance between baselines, pixels
    float fontHeight = 0;            // height of one rendered line, pixels
  };
  struct Line {
    int begin = 0, end = 0;          // characters [begin, end), trailing spaces and newline dropped
    float x = 0, y = 0;              // top-left of the line from the rectangle's top-left, y down
    float width = 0;
  };
  /// Width in pixels of the characters [begin, end).
  using Measure = std::function<float(int begin, int end)>;

  static std::vector<Line> Layout(const std::u32string& text, const Settings& settings, const Measure& measure);

 private:
  static std::vector<Line> BreakLines(const std::u32string& text, const Settings& settings, const Measure& measure);
  static void Place(std::vector<Line>& lines, const Settings& settings);
};

}  // namespace engine
