/*
 * Checks the text code that needs no font or canvas: line breaking and placement, UTF-8 decoding,
 * and colour and bold tags. The layout tests go through one helper, which decodes the text, lays
 * it out with a made-up measure of 10 units per character, and encodes each line again for
 * comparison. That keeps the expected widths and positions simple sums. The decoding and tag tests
 * call their functions directly and also cover malformed input, which must yield replacement
 * characters or plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine::test {
namespace {

// Every character 10 pixels wide, lines 12 high, 15 apart.
std::vector<std::string> Lines(const std::string& text, float width, float height,
                               TextAnchor anchor = TextAnchor::UpperLeft,
                               VerticalWrapMode vertical = VerticalWrapMode::Overflow,
                               std::vector<TextLayout::Line>* placed = nullptr) {
  // Layout works on code points, so a Cyrillic letter counts as one character although it takes
  // two bytes.
  std::u32string u = Utf8::Decode(text);
  TextLayout::Settings s;
  s.width = width;
  s.height = height;
  s.alignment = anchor;
  s.verticalOverflow = vertical;
  s.fontHeight = 12;
  s.lineHeight = 15;
  // The measure gets a range of character indexes with the end excluded, the same form as begin
  // and end in the resulting lines.
  auto lines = TextLayout::Layout(u, s, [](int b, int e) { return 10.0f * (e - b); });
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(Utf8::Encode(u.substr(l.begin, l.end - l.begin)));
  if (placed) *placed = lines;
  return out;
}
using L = std::vector<std::string>;

TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  struct Case {
    const char* text;
    float width;
    L expected;
  };
  // A line may fill the width exactly: "one two" is 70 wide and stays whole at 70, but splits at
  // 69. A word that is too long is cut where the width runs out, 4 characters at 40. Spaces at a
  // line's end are dropped, an empty line between newlines is kept, and empty text still gives one
  // empty line.
  const Case cases[] = {
      {"one two three", 1000, {"one two three"}},
      {"one two three", 75, {"one two", "three"}},
      {"one two three", 70, {"one two", "three"}},         // exactly fits 7 characters
      {"one two three", 69, {"one", "two", "three"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},           // a word longer than the line
      {"a\nb\n\nc", 1000, {"a", "b", "", "c"}},
      {"trailing   ", 1000, {"trailing"}},
      {"при вет мир", 70, {"при вет", "мир"}},                // Cyrillic counts per character
      {"", 100, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width, 100), c.expected) << c.text << " @" << c.width;
}

TEST(TextLayoutTest, NineAnchorsPlaceTheBlock) {
  // Two lines, 40 and 20 wide, block 27 high, in a 100 x 60 rectangle.
  struct Case {
    TextAnchor anchor;
    float firstX, secondX, top;
  };
  // The block is 15 + 12 = 27 high, so the middle starts at (60 - 27) / 2 = 16.5 and the bottom at
  // 60 - 27 = 33, measured down from the top. Each line is aligned by its own width: centred, 40
  // gives (100 - 40) / 2 = 30 and 20 gives 40.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0, 0},        {TextAnchor::UpperCenter, 30, 40, 0},
      {TextAnchor::UpperRight, 60, 80, 0},     {TextAnchor::MiddleLeft, 0, 0, 16.5f},
      {TextAnchor::MiddleCenter, 30, 40, 16.5f}, {TextAnchor::MiddleRight, 60, 80, 16.5f},
      {TextAnchor::LowerLeft, 0, 0, 33},       {TextAnchor::LowerCenter, 30, 40, 33},
      {TextAnchor::LowerRight, 60, 80, 33},
  };
  for (const Case& c : cases) {
    std::vector<TextLayout::Line> lines;
    Lines("abcd\nef", 100, 60, c.anchor, VerticalWrapMode::Overflow, &lines);
    // Stops here on a wrong count, before the lines are indexed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].x, c.firstX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(lines[1].x, c.secondX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(lines[0].y, c.top) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(lines[1].y, c.top + 15);
  }
}

TEST(TextLayoutTest, TruncateDropsLinesThatDoNotFitWhole) {
  // Two lines need 15 + 12 = 27 and just fit; a third would need 42. At a height of 11 not even
  // the first line's 12 fits, so the result is no lines at all, unlike the single empty line of
  // empty text. Overflow ignores the height.
  EXPECT_EQ(Lines("a\nb\nc", 100, 27, TextAnchor::UpperLeft, VerticalWrapMode::Truncate), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\nb\nc", 100, 11, TextAnchor::UpperLeft, VerticalWrapMode::Truncate), L{});
  EXPECT_EQ(Lines("a\nb\nc", 100, 11, TextAnchor::UpperLeft, VerticalWrapMode::Overflow), (L{"a", "b", "c"}));
}

TEST(Utf8Test, DecodesAndReplacesEachBadSequence) {
  struct Case {
    std::string bytes;
    std::u32string expected;
    int firstInvalid;
  };
  // A broken sequence gives one replacement character however many bytes it has, and decoding
  // resumes at the next good character, such as the A after the truncated one. Some literals are
  // split in two because a hex escape would otherwise take the following letter as another digit.
  const Case cases[] = {
      {"Hi", U"Hi", -1},
      {"\xD0\x9F\xD1\x80\xD0\xB8", U"При", -1},
      {"\xF0\x9F\x98\x80", U"\U0001F600", -1},
      {"a\xFF" "b", U"a\uFFFDb", 1},                 // not a lead byte
      {"a\x80", U"a\uFFFD", 1},                      // stray continuation
      {"\xE2\x82" "A", U"\uFFFDA", 0},               // truncated sequence
      {"\xC0\x80", U"\uFFFD", 0},                    // overlong NUL
      {"\xED\xA0\x80", U"\uFFFD", 0},                // UTF-16 surrogate
      {"ok\xD0", U"ok\uFFFD", 2},                    // cut at the end
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the check also proves that Decode writes -1 for valid
    // text.
    int bad = -2;
    EXPECT_EQ(Utf8::Decode(c.bytes, &bad), c.expected);
    EXPECT_EQ(bad, c.firstInvalid);
  }
  EXPECT_EQ(Utf8::Encode(U"Мир \U0001F600"), "Мир \xF0\x9F\x98\x80");
}

TEST(RichTextTest, TagsColourAndEmboldenSpansAndBadTagsStayText) {
  const Color32 base{10, 20, 30, 255};
  std::u32string shown;
  std::vector<TextSpan> spans;
  // The spans are a in the base colour, b in red, c in red and bold, and d in the base colour
  // again. Their begin counts characters of the shown text without tags, so d is at 3.
  RichText::Parse(U"a<color=#FF0000>b<b>c</b></color>d", base, false, shown, spans);
  EXPECT_EQ(shown, U"abcd");
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].color, base);
  EXPECT_EQ(spans[1].color, (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(spans[1].bold);
  EXPECT_TRUE(spans[2].bold);
  EXPECT_EQ(spans[2].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(spans[3].color, base);
  EXPECT_EQ(spans[3].begin, 3);

  // Nested colours restore the outer one; alpha is read from 8 digits.
  RichText::Parse(U"<color=#00FF0080>x<color=#0000FF>y</color>z</color>", base, false, shown, spans);
  EXPECT_EQ(shown, U"xyz");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].color, (Color32{0, 255, 0, 128}));
  EXPECT_EQ(spans[2].color, spans[0].color);

  // Stray brackets, a colour by name, digits that are not hexadecimal, an unsupported tag and an
  // unclosed one: the source must be shown unchanged, brackets included.
  for (const char32_t* bad : {U"1 < 2 > 0", U"<color=red>x", U"<color=#GG0000>x", U"<i>x</i>", U"a<b"}) {
    RichText::Parse(bad, base, false, shown, spans);
    EXPECT_EQ(shown, std::u32string(bad)) << Utf8::Encode(bad);
  }
}

}  // namespace
}  // namespace engine::test
