/*
 * Turns a tagged string into the text to draw and the spans that give each range its colour and
 * weight. Parse walks the characters once, holding a stack of colours and a depth of open bold
 * tags, and asks ReadTag at each '<' whether a tag starts there. BuildSpans feeds it the label's
 * own colour and style as the state outside tags.
 */
#include "engine/ui/RichText.h"

#include <vector>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {
struct Style {
  Color32 color;
  bool bold;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose };

// Reads the tag that starts at `at` ('<'); returns its kind, its colour and its length.
TagKind ReadTag(const std::u32string& s, size_t at, Color32& color, size_t& length) {
  // The first '>' ends the tag, so in "a < b <b>" the first '<' gets the body " b <b" and is shown
  // as written, while the second is read as a tag later.
  size_t close = s.find(U'>', at);
  if (close == std::u32string::npos) return TagKind::None;
  std::string body = Utf8::Encode(std::u32string_view(s).substr(at + 1, close - at - 1));
  length = close - at + 1;
  if (body == "b") return TagKind::BoldOpen;
  if (body == "/b") return TagKind::BoldClose;
  if (body == "/color") return TagKind::ColorClose;
  const std::string prefix = "color=";
  if (body.rfind(prefix, 0) == 0) {
    std::string value = body.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    Color parsed;
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9) &&
        Color::TryParseHtml(value, parsed)) {
      color = Color32::From(parsed);
      return TagKind::ColorOpen;
    }
  }
  return TagKind::None;
}
}  // namespace

RichText::RichText() { color = Color{1, 1, 1, 1}; }

void RichText::Parse(const std::u32string& tagged, Color32 base, bool baseBold, std::u32string& shown,
                     std::vector<TextSpan>& spans) {
  shown.clear();
  spans.clear();
  std::vector<Color32> colors{base};
  int boldDepth = 0;
  auto current = [&] { return Style{colors.back(), baseBold || boldDepth > 0}; };
  auto append = [&](char32_t c) {
    Style st = current();
    int at = static_cast<int>(shown.size());
    shown.push_back(c);
    // A character in the same style extends the last span, so "a<b></b>b" yields one span, 0 to 2.
    if (!spans.empty() && spans.back().end == at && spans.back().bold == st.bold && spans.back().color == st.color)
      spans.back().end = at + 1;
    else
      spans.push_back({at, at + 1, st.bold, st.color});
  };
  for (size_t i = 0; i < tagged.size();) {
    if (tagged[i] == U'<') {
      Color32 c;
      size_t length = 0;
      switch (ReadTag(tagged, i, c, length)) {
        case TagKind::ColorOpen: colors.push_back(c); i += length; continue;
        // The base colour is never popped, so colors.back() stays valid; a stray closing tag is
        // swallowed.
        case TagKind::ColorClose: if (colors.size() > 1) colors.pop_back(); i += length; continue;
        case TagKind::BoldOpen: ++boldDepth; i += length; continue;
        case TagKind::BoldClose: if (boldDepth > 0) --boldDepth; i += length; continue;
        case TagKind::None: break;
      }
    }
    append(tagged[i++]);
  }
}

void RichText::BuildSpans(const std::u32string& decoded, std::u32string& shown, std::vector<TextSpan>& spans) const {
  // Alpha is baked as 1 because Draw puts color.a on the vertices; baking it too would fade the
  // text twice.
  Parse(decoded, Color32::From(Color{color.r, color.g, color.b, 1}), fontStyle == FontStyle::Bold, shown, spans);
}

}  // namespace engine
