#pragma once
// TextGraphic: what the two text kinds share: the font settings, layout in the RectTransform's
// rectangle (alignment, wrapping, line spacing, truncation), rasterisation with SDL_ttf and the
// cache. A text is drawn again into its texture only when what it shows changes (text, font,
// size, style, alignment, overflow, line spacing, rectangle size, or the pixel scale it is shown
// at); colour and alpha are applied when the quad is drawn, so fading costs nothing.
//
// During a scale animation the texture is stretched and redrawn only when the scale settles or
// drifts far from the drawn one, so an animating screen does not redraw its texts every frame.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {

enum class FontStyle { Normal, Bold };

class TextGraphic : public Graphic {
 public:
  WOBBLE_COMPONENT(TextGraphic)

  /// UTF-8. Bad bytes are reported once and shown as U+FFFD.
  std::string text;
  /// Path of a TrueType file; empty uses DejaVu Sans (DejaVu Sans Bold for bold text).
  std::string font;
  /// Canvas units from one line's top to the next at lineSpacing 1, roughly.
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Multiplies the font's line height.
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  void Draw(const CanvasDrawContext& context, float alpha) override;

  /// Size of the text laid out on one line per newline, in canvas units.
  Vector2 GetPreferredSize();
  /// The same, measured with the font at the pixel size it is drawn at when one canvas unit is
  /// `pixelScale` pixels (small text is hinted relatively wider than large text).
  Vector2 GetPreferredSize(float pixelScale);
  /// The texture of the last drawing (null when nothing is shown).
  const Texture* cachedTexture() const { return raster_.texture.get(); }
  /// How many times this text was drawn into a texture.
  int rasterCount() const { return rasterCount_; }

 protected:
  /// Turns the decoded text into what is drawn and its styled spans.
  virtual void BuildSpans(const std::u32string& decoded, std::u32string& shown, std::vector<TextSpan>& spans) const;
  /// True when span colours are drawn into the texture (rich text); plain text draws white and
  /// takes its colour from the vertices.
  virtual bool bakesColor() const { return false; }

 private:
  struct Key {
    std::string text, font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 rectSize;
    Color32 color;
    bool operator==(const Key& o) const;
  };
  void CurrentKey(Key& out) const;
  TextRasterRequest BuildRequest(float pixelScale);
  void Rasterize(float pixelScale);
  bool NeedsRaster(const Key& key, float pixelScale) const;

  Key key_;     // what the raster was made from
  Key wanted_;  // what the frame asks for, kept so its strings are not allocated every frame
  bool hasRaster_ = false;
  TextRaster raster_;
  float rasterScale_ = 0;
  // The raster before the current one (another scale or text), kept to be taken back.
  Key previousKey_;
  bool hasPrevious_ = false;
  TextRaster previous_;
  float previousScale_ = 0;
  float lastWantedScale_ = 0;
  int rasterCount_ = 0;
};

}  // namespace engine
