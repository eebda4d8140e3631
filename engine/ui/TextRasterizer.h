#pragma once
// TextRasterizer: lays out styled text with SDL_ttf's metrics and draws it into an RGBA texture
// that covers only the laid-out lines. Texts are cached by their owners and drawn again only when
// they change, so this runs rarely; drawing a cached text is one textured quad.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Texture;

/// Characters [begin, end) of one style.
struct TextSpan {
  int begin = 0, end = 0;
  bool bold = false;
  Color32 color{255, 255, 255, 255};
};

struct TextRasterRequest {
  std::u32string text;
  std::vector<TextSpan> spans;    // in order, covering the text
  std::string regularFont, boldFont;
  int pixelSize = 14;
  float lineSpacing = 1;
  TextLayout::Settings layout;    // width, height, alignment and overflow; metrics filled here
  std::string name = "Text";      // names the texture (debugging)
};

struct TextRaster {
  std::shared_ptr<Texture> texture;  // null when there is nothing to draw
  /// Top-left of the texture from the rectangle's top-left, pixels, y down.
  float x = 0, y = 0;
  /// False when a font could not be opened (already reported).
  bool fontsOk = true;
};

class TextRasterizer {
 public:
  static TextRaster Rasterize(const TextRasterRequest& request);
  /// Width and height in pixels of the text laid out without wrapping or truncation.
  static Vector2 MeasurePreferred(const TextRasterRequest& request);

 private:
  struct Fonts;
  static std::vector<TextLayout::Line> LayoutLines(const TextRasterRequest& request, const Fonts& fonts,
                                                  TextLayout::Settings& settings);
};

}  // namespace engine
