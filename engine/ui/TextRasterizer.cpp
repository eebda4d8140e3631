/*
 * Turns styled text spans into a tinted block of pixels, or just into a size. Both entry points
 * fetch fonts and call LayoutLines, which fills the font metrics into the settings and gives
 * TextLayout a measuring callback. MeasurePreferred then reduces the lines to a width and height,
 * while Rasterize draws each line into a Canvas32 whose pixels become the texture. ForEachPiece
 * cuts ranges at span borders for measuring and drawing alike, and PieceWidth supplies the advance
 * in both, so drawn pieces land where the layout counted on them.
 */
#include "engine/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// Past this a text texture is cut: no UI rectangle is that large on any screen.
constexpr int kMaxTextureSide = 4096;

struct Canvas32 {
  int width = 0, height = 0;
  // Row by row from the top: pixel (x, y) is at y * width + x, so the size must be width * height
  // before Composite writes.
  std::vector<Color32> pixels;
};

// Straight-alpha "over": a glyph edge of one span may overlap the next span's first glyph.
void BlendPixel(Color32& dst, Color32 color, int coverage) {
  // Coverage scales the colour's own alpha. Coverage 128 with an opaque colour gives a = 0.502;
  // over a transparent pixel outA is also 0.502, so the colour is stored undimmed with alpha 128.
  float a = coverage / 255.0f * (color.a / 255.0f);
  // Besides saving work, this keeps outA above zero, which mix divides by.
  if (a <= 0) return;
  float da = dst.a / 255.0f;
  float outA = a + da * (1 - a);
  auto mix = [&](uint8_t s, uint8_t d) {
    float v = (s * a + d * da * (1 - a)) / outA;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  };
  dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b),
         static_cast<uint8_t>(std::lround(outA * 255.0f))};
}

// Copies the coverage of a rendered run into the canvas at (x, y), tinted with `color`.
void Composite(Canvas32& canvas, SDL_Surface* run, int x, int y, Color32 color) {
  // The loop below reads 32-bit ARGB words, so a run in another pixel format is converted into a
  // temporary surface first.
  SDL_Surface* argb = run->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? run
                          : SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  SDL_LockSurface(argb);
  for (int row = 0; row < argb->h; ++row) {
    int cy = y + row;
    // Glyph rows and columns outside the canvas are skipped, since rounding or the size limit can
    // push part of a run past its edge.
    if (cy < 0 || cy >= canvas.height) continue;
    // Rows are stepped by pitch in bytes, because SDL may pad a row beyond its w * 4 bytes.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
    for (int col = 0; col < argb->w; ++col) {
      int cx = x + col;
      if (cx < 0 || cx >= canvas.width) continue;
      // The top byte of an ARGB8888 word is alpha. Runs are rendered in opaque white, so that
      // alpha is the glyph's coverage and the tint comes from `color` alone.
      int coverage = static_cast<int>(src[col] >> 24);
      if (coverage) BlendPixel(canvas.pixels[cy * canvas.width + cx], color, coverage);
    }
  }
  SDL_UnlockSurface(argb);
  // Frees only the converted copy; `run` stays owned by the caller.
  if (argb != run) SDL_FreeSurface(argb);
}
}  // namespace

struct TextRasterizer::Fonts {
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  // Falls back to the regular font when bold was not loaded, which is how MeasurePreferred still
  // gets a size without a bold font.
  TTF_Font* For(bool isBold) const { return isBold && bold ? bold : regular; }
};

namespace {
// Calls `visit(span, begin, end)` for each piece of the spans inside [begin, end).
template <class F>
void ForEachPiece(const std::vector<TextSpan>& spans, int begin, int end, F&& visit) {
  for (const TextSpan& s : spans) {
    // Intersects the span with the range: spans [0, 5) and [5, 9) asked for [3, 7) yield [3, 5)
    // and [5, 7). Empty overlaps are not visited.
    int b = std::max(begin, s.begin), e = std::min(end, s.end);
    if (b < e) visit(s, b, e);
  }
}

int PieceWidth(TTF_Font* font, const std::u32string& text, int begin, int end) {
  std::string utf8 = Utf8::Encode(std::u32string_view(text).substr(begin, end - begin));
  int w = 0, h = 0;
  // A run that SDL_ttf cannot size counts as zero wide, so layout goes on without it.
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}
}  // namespace

std::vector<TextLayout::Line> TextRasterizer::LayoutLines(const TextRasterRequest& request, const Fonts& fonts,
                                                          TextLayout::Settings& settings) {
  // Both metrics come from the regular font even for bold spans, so every line has the same
  // height. They are written into the caller's settings, which the callers read again after the
  // layout.
  settings.fontHeight = static_cast<float>(TTF_FontHeight(fonts.regular));
  settings.lineHeight = TTF_FontLineSkip(fonts.regular) * request.lineSpacing;
  auto measure = [&](int begin, int end) {
    float w = 0;
    // A range crossing styles is the sum of its pieces, each measured with its own font.
    ForEachPiece(request.spans, begin, end, [&](const TextSpan& s, int b, int e) {
      w += static_cast<float>(PieceWidth(fonts.For(s.bold), request.text, b, e));
    });
    return w;
  };
  return TextLayout::Layout(request.text, settings, measure);
}

Vector2 TextRasterizer::MeasurePreferred(const TextRasterRequest& request) {
  FontLibrary::Trim();
  Fonts fonts{FontLibrary::Get(request.regularFont, request.pixelSize), nullptr};
  if (!fonts.regular) return {};
  fonts.bold = FontLibrary::Get(request.boldFont, request.pixelSize);
  TextLayout::Settings settings = request.layout;
  // Overriding both modes on a copy leaves the request untouched and keeps the rectangle from
  // wrapping or cutting the text being measured.
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  std::vector<TextLayout::Line> lines = LayoutLines(request, fonts, settings);
  float width = 0;
  for (const auto& line : lines) width = std::max(width, line.width);
  // The last line adds its font height, not a full line step: three lines with height 20 and step
  // 24 give 20 + 2 * 24 = 68. The empty case is split off because size() - 1 is unsigned and would
  // wrap.
  float height = lines.empty() ? 0 : settings.fontHeight + (lines.size() - 1) * settings.lineHeight;
  return {width, height};
}

TextRaster TextRasterizer::Rasterize(const TextRasterRequest& request) {
  TextRaster out;
  FontLibrary::Trim();
  Fonts fonts{FontLibrary::Get(request.regularFont, request.pixelSize), nullptr};
  bool anyBold = std::any_of(request.spans.begin(), request.spans.end(), [](const TextSpan& s) { return s.bold; });
  // Bold is fetched only when a span uses it, so a missing bold font fails only the texts that
  // need it.
  if (anyBold) fonts.bold = FontLibrary::Get(request.boldFont, request.pixelSize);
  if (!fonts.regular || (anyBold && !fonts.bold)) {
    out.fontsOk = false;
    return out;
  }
  TextLayout::Settings settings = request.layout;
  std::vector<TextLayout::Line> lines = LayoutLines(request, fonts, settings);

  // The bounds start inverted, so if no line has characters minX stays above maxX and the early
  // return below leaves the texture null.
  float minX = 1e30f, maxX = -1e30f;
  for (const auto& line : lines) {
    if (line.end <= line.begin) continue;
    minX = std::min(minX, line.x);
    maxX = std::max(maxX, line.x + line.width);
  }
  if (minX > maxX) return out;  // nothing visible: empty text or every line truncated
  float minY = lines.front().y, maxY = lines.back().y + settings.fontHeight;
  // Flooring puts the texture on a whole pixel and the ceil below covers the far edge: minX 10.4
  // and maxX 50.2 give x = 10 and width ceil(40.2) = 41.
  out.x = std::floor(minX);
  out.y = std::floor(minY);
  Canvas32 canvas;
  canvas.width = std::clamp(static_cast<int>(std::ceil(maxX - out.x)), 1, kMaxTextureSide);
  canvas.height = std::clamp(static_cast<int>(std::ceil(maxY - out.y)), 1, kMaxTextureSide);
  // Transparent pixels carry the first colour so filtered edges do not darken.
  Color32 fill = request.spans.empty() ? Color32{255, 255, 255, 0} : request.spans.front().color;
  fill.a = 0;
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, fill);

  const SDL_Color white{255, 255, 255, 255};
  for (const auto& line : lines) {
    int penX = static_cast<int>(std::lround(line.x - out.x));
    int penY = static_cast<int>(std::lround(line.y - out.y));
    ForEachPiece(request.spans, line.begin, line.end, [&](const TextSpan& s, int b, int e) {
      TTF_Font* font = fonts.For(s.bold);
      std::string utf8 = Utf8::Encode(std::u32string_view(request.text).substr(b, e - b));
      if (SDL_Surface* run = TTF_RenderUTF8_Blended(font, utf8.c_str(), white)) {
        Composite(canvas, run, penX, penY, s.color);
        SDL_FreeSurface(run);
      }
      // Advances by the measured width rather than the surface's width, and does so even when
      // rendering returned no surface, so later pieces keep their places.
      penX += PieceWidth(font, request.text, b, e);
    });
  }
  out.texture = std::make_shared<Texture>(canvas.width, canvas.height, request.name);
  out.texture->SetPixels(std::move(canvas.pixels));
  return out;
}

}  // namespace engine
