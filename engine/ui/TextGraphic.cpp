#include "engine/ui/TextGraphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// The texture is stretched rather than redrawn while the scale stays within this band of the
// drawn one and keeps changing (an animation).
constexpr float kStretchMin = 0.7f, kStretchMax = 1.25f;
// A text drawn within this fraction of the scale it was rasterised at is shown a texel per
// pixel: the rounding of the scale stays far inside it, and glyphs that much larger or smaller
// look the same.
constexpr float kExactScale = 0.0025f;

// Tabs become spaces and other control characters are dropped: fonts draw boxes for them.
std::u32string Sanitize(const std::u32string& in) {
  std::u32string out;
  out.reserve(in.size());
  for (char32_t c : in) {
    if (c == U'\t') out.push_back(U' ');
    else if (c == U'\n' || c >= 0x20) out.push_back(c);
  }
  return out;
}
}  // namespace

bool TextGraphic::Key::operator==(const Key& o) const {
  return text == o.text && font == o.font && fontSize == o.fontSize && fontStyle == o.fontStyle &&
         alignment == o.alignment && lineSpacing == o.lineSpacing && horizontalOverflow == o.horizontalOverflow &&
         verticalOverflow == o.verticalOverflow && rectSize.x == o.rectSize.x && rectSize.y == o.rectSize.y &&
         color == o.color;
}

void TextGraphic::CurrentKey(Key& k) const {
  k.text = text;  // assigned, so a key kept from frame to frame reuses its strings' storage
  k.font = font;
  k.fontSize = fontSize;
  k.fontStyle = fontStyle;
  k.alignment = alignment;
  k.lineSpacing = lineSpacing;
  k.horizontalOverflow = horizontalOverflow;
  k.verticalOverflow = verticalOverflow;
  const RectTransform* rt = rectTransform();
  k.rectSize = rt ? rt->rect().size() : Vector2{};
  // Only rich text draws its colour into the texture.
  k.color = bakesColor() ? Color32::From(Color{color.r, color.g, color.b, 1}) : Color32{};
}

void TextGraphic::BuildSpans(const std::u32string& decoded, std::u32string& shown, std::vector<TextSpan>& spans) const {
  shown = decoded;
  spans.push_back({0, static_cast<int>(shown.size()), fontStyle == FontStyle::Bold, Color32{255, 255, 255, 255}});
}

TextRasterRequest TextGraphic::BuildRequest(float pixelScale) {
  TextRasterRequest request;
  int badByte = -1;
  std::u32string decoded = Sanitize(Utf8::Decode(text, &badByte));
  std::string path = gameObject() ? gameObject()->GetPath() : name;
  if (badByte >= 0)
    Log::ErrorOnce("utf8:" + path, "Text '" + path + "': invalid UTF-8 at byte " + std::to_string(badByte) +
                                       "; the bad bytes are shown as U+FFFD");
  BuildSpans(decoded, request.text, request.spans);
  request.regularFont = font.empty() ? FontLibrary::DefaultFontPath(false) : font;
  request.boldFont = font.empty() ? FontLibrary::DefaultFontPath(true) : font;
  request.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  request.lineSpacing = lineSpacing;
  request.name = "Text:" + path;
  Vector2 size = key_.rectSize * pixelScale;
  request.layout.width = size.x;
  request.layout.height = size.y;
  request.layout.alignment = alignment;
  request.layout.horizontalOverflow = horizontalOverflow;
  request.layout.verticalOverflow = verticalOverflow;
  return request;
}

void TextGraphic::Rasterize(float pixelScale) {
  raster_ = TextRasterizer::Rasterize(BuildRequest(pixelScale));
  rasterScale_ = pixelScale;
  hasRaster_ = true;
  ++rasterCount_;
}

bool TextGraphic::NeedsRaster(const Key& key, float pixelScale) const {
  if (!hasRaster_ || !(key == key_)) return true;
  if (pixelScale == rasterScale_) return false;
  float ratio = pixelScale / rasterScale_;
  // Settled within kExactScale of the drawn scale, the text is shown a texel per pixel already:
  // an ease's last slow frames would otherwise redraw it at every step of the rounding.
  bool settled = pixelScale == lastWantedScale_ && std::fabs(ratio - 1.0f) > kExactScale;
  return settled || ratio < kStretchMin || ratio > kStretchMax;
}

void TextGraphic::Draw(const CanvasDrawContext& context, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Affine2D m = rt->localToWorldMatrix();
  // Pixels per local unit, rounded so float noise in an unchanged hierarchy is no change.
  float pixelScale = std::round(std::sqrt(std::fabs(m.Determinant())) * 1024.0f) / 1024.0f;
  if (pixelScale < 0.01f) return;
  CurrentKey(wanted_);
  if (NeedsRaster(wanted_, pixelScale)) {
    // A hover or a press grows a button and lets it go back: the raster of the scale before
    // is kept, and taken back when the text settles there again, with no drawing and no heap.
    std::swap(key_, previousKey_);
    std::swap(raster_, previous_);
    std::swap(rasterScale_, previousScale_);
    std::swap(hasRaster_, hasPrevious_);
    if (!hasRaster_ || !(key_ == wanted_) || rasterScale_ != pixelScale) {
      key_ = wanted_;
      Rasterize(pixelScale);
    }
  }
  lastWantedScale_ = pixelScale;
  if (!raster_.texture) return;

  // Unrotated and drawn at its own scale (up to the rounding above): a texel per pixel, landing
  // on whole pixels and sampled as they are, so glyphs stay sharp; stretched or turned, filter
  // them.
  const float s = rasterScale_;
  const bool pixelExact = m.b == 0 && m.c == 0 && std::fabs(m.a / s - 1) < kExactScale &&
                          std::fabs(m.d / s - 1) < kExactScale;
  const float sx = pixelExact ? m.a : s, sy = pixelExact ? m.d : s;
  Rect r = rt->rect();
  Rect quad{r.xMin() + raster_.x / sx, r.yMax() - (raster_.y + raster_.texture->height()) / sy,
            raster_.texture->width() / sx, raster_.texture->height() / sy};
  if (pixelExact) {
    Vector2 topLeft = m.MultiplyPoint(Vector2{quad.xMin(), quad.yMax()});
    quad.x += (std::round(topLeft.x) - topLeft.x) / sx;
    quad.y += (std::round(topLeft.y) - topLeft.y) / sy;
  }
  raster_.texture->filterMode = pixelExact ? FilterMode::Point : FilterMode::Bilinear;
  Color base = bakesColor() ? Color{1, 1, 1, color.a} : color;
  Color32 c = VertexColor(base, alpha);
  if (c.a == 0) return;
  // The atlas filters, which changes nothing at a texel per pixel on whole pixels.
  if (pixelExact && context.images)
    if (const ImageAtlas::Entry* e = context.images->Find(*raster_.texture))
      return AddQuad(context, quad, c, &context.images->texture(), e->uv);
  AddQuad(context, quad, c, raster_.texture.get());
}

Vector2 TextGraphic::GetPreferredSize() { return GetPreferredSize(1.0f); }

Vector2 TextGraphic::GetPreferredSize(float pixelScale) {
  if (!(pixelScale > 0.01f)) pixelScale = 1.0f;
  TextRasterRequest request = BuildRequest(pixelScale);
  return TextRasterizer::MeasurePreferred(request) / pixelScale;
}

}  // namespace engine
