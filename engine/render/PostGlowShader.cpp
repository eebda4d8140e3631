#include "engine/render/PostGlowShader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// One span of a shifted copy along an axis: pixels [p0, p1) sample [t0, t1] of the image.
struct Span {
  float p0, p1, t0, t1;
};

// The spans of an axis of `size` pixels whose samples are shifted by `shift` pixels: the part
// that still reads the image, and the strip past its edge that repeats the edge texel.
int SpansOf(float size, float shift, Span (&spans)[2]) {
  if (shift == 0) {
    spans[0] = {0, size, 0, 1};
    return 1;
  }
  if (shift >= size || -shift >= size) {
    const float edge = shift > 0 ? 1.0f : 0.0f;
    spans[0] = {0, size, edge, edge};
    return 1;
  }
  if (shift > 0) {
    spans[0] = {0, size - shift, shift / size, 1};
    spans[1] = {size - shift, size, 1, 1};
  } else {
    spans[0] = {0, -shift, 0, 0};
    spans[1] = {-shift, size, 0, (size + shift) / size};
  }
  return 2;
}

void AddPiece(DrawBatch& b, const Rect& box, const Span& sx, const Span& sy, Color32 color) {
  if (sx.p1 <= sx.p0 || sy.p1 <= sy.p0) return;
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.push_back({box.x + sx.p0, box.y + sy.p0, color, sx.t0, sy.t0});
  b.vertices.push_back({box.x + sx.p1, box.y + sy.p0, color, sx.t1, sy.t0});
  b.vertices.push_back({box.x + sx.p1, box.y + sy.p1, color, sx.t1, sy.t1});
  b.vertices.push_back({box.x + sx.p0, box.y + sy.p1, color, sx.t0, sy.t1});
  for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
}

// The image over `box`, sampled `shift` pixels away, as up to four pieces.
void AddShifted(DrawBatch& b, const Rect& box, Vector2 shift, Color32 color) {
  Span xs[2], ys[2];
  const int nx = SpansOf(box.width, shift.x, xs);
  const int ny = SpansOf(box.height, shift.y, ys);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) AddPiece(b, box, xs[i], ys[j], color);
}

// `texture` repeated over `box` from its top-left corner, a texel a pixel (SDL takes texture
// coordinates in [0, 1] only, so a tile a quad, the last ones cut).
void AddTiled(DrawBatch& b, const Rect& box, const Texture& texture, Color32 color) {
  const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  for (float y = 0; y < box.height; y += th)
    for (float x = 0; x < box.width; x += tw) {
      const float w = std::min(tw, box.width - x), h = std::min(th, box.height - y);
      AddPiece(b, box, {x, x + w, 0, w / tw}, {y, y + h, 0, h / th}, color);
    }
}

Color32 Grey(float level, float alpha) {
  const auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {q(level), q(level), q(level), q(alpha)};
}

}  // namespace

float PostGlowShader::Reach(const Material& m) {
  return std::max(1.0f, std::round(std::max(0.0f, m.GetFloat("_BlurPower", 1.0f)) * kReachPixels));
}

float PostGlowShader::Share(const Material& m) { return kStrength * Mathf::Clamp01(m.GetFloat("_GlowFade", 1.0f)); }

void PostGlowShader::Draw(const ShaderInput& in, DrawList& out) const {
  if (!in.mainTexture) return;
  Rect box, uvRange;
  PixelBounds(in, box, uvRange);
  if (box.width <= 0 || box.height <= 0) return;
  if (in.material->GetFloat("_BlurPass") >= 0.5f) {
    Blur(in, box, out);
    out.MarkOpaqueCover(box);
  } else {
    Composite(in, box, out);
  }
}

void PostGlowShader::Blur(const ShaderInput& in, const Rect& box, DrawList& out) {
  AddShifted(out.BatchFor(in.mainTexture, BlendMode::None), box, {0, 0}, Grey(0.2f, 1));
  DrawBatch& taps = out.BatchFor(in.mainTexture, BlendMode::Add);
  const float d = Reach(*in.material);
  for (Vector2 dir : {Vector2(1, 1), Vector2(-1, 1), Vector2(1, -1), Vector2(-1, -1)})
    AddShifted(taps, box, dir * d, Grey(1, 0.2f));
  if (const Texture* noise = in.material->GetTexture("_NoiseTex"); noise && noise->width() > 0 && noise->height() > 0)
    AddTiled(out.BatchFor(noise, BlendMode::Blend), box, *noise, Grey(1, kGrain));
}

void PostGlowShader::Composite(const ShaderInput& in, const Rect& box, DrawList& out) {
  const float share = Share(*in.material);
  if (share <= 0) return;
  AddShifted(out.BatchFor(in.mainTexture, BlendMode::Blend), box, {0, 0}, Grey(1, share));
}

void PostGlowShader::MarkCells(const DrawList& view, float reach, int width, int height, std::vector<uint8_t>& cells,
                               int& cols, int& rows) {
  cols = std::max(1, (width + kCell - 1) / kCell);
  rows = std::max(1, (height + kCell - 1) / kCell);
  cells.assign(static_cast<size_t>(cols) * rows, 0);
  const auto cell = [](float p, int count) {
    return std::clamp(static_cast<int>(std::floor(p / static_cast<float>(kCell))), 0, count - 1);
  };
  const auto& batches = view.batches();
  for (size_t k = view.batchesUnderCover(); k < batches.size(); ++k) {
    const DrawBatch& b = batches[k];
    const int n = static_cast<int>(b.vertices.size());
    for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (size_t j = t; j < t + 3; ++j) {
        if (b.indices[j] < 0 || b.indices[j] >= n) continue;
        const DrawVertex& v = b.vertices[static_cast<size_t>(b.indices[j])];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      }
      if (!(x1 + reach >= 0 && y1 + reach >= 0 && x0 - reach <= width && y0 - reach <= height)) continue;
      const int cx1 = cell(x1 + reach, cols), cy1 = cell(y1 + reach, rows);
      for (int cy = cell(y0 - reach, rows); cy <= cy1; ++cy)
        for (int cx = cell(x0 - reach, cols); cx <= cx1; ++cx) cells[static_cast<size_t>(cy) * cols + cx] = 1;
    }
  }
}

void PostGlowShader::AddOverCells(DrawList& out, const Texture& glow, float share, const std::vector<uint8_t>& cells,
                                  int cols, int rows, int width, int height) {
  if (share <= 0 || cells.size() != static_cast<size_t>(cols) * rows) return;
  // A corner is at full share when every cell around it is marked (the screen's edge counts as
  // marked), so a marked region fades out over its outer ring of cells.
  const auto marked = [&](int cx, int cy) {
    return cx < 0 || cy < 0 || cx >= cols || cy >= rows || cells[static_cast<size_t>(cy) * cols + cx];
  };
  const auto corner = [&](int x, int y) {
    const bool full = marked(x - 1, y - 1) && marked(x, y - 1) && marked(x - 1, y) && marked(x, y);
    return Grey(1, full ? share : 0.0f);
  };
  DrawBatch& b = out.BatchFor(&glow, BlendMode::Blend);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const auto add = [&](float x0, float y0, float x1, float y1, Color32 c00, Color32 c10, Color32 c11, Color32 c01) {
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.push_back({x0, y0, c00, x0 / w, y0 / h});
    b.vertices.push_back({x1, y0, c10, x1 / w, y0 / h});
    b.vertices.push_back({x1, y1, c11, x1 / w, y1 / h});
    b.vertices.push_back({x0, y1, c01, x0 / w, y1 / h});
    for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
  };
  // A run of cells along a row whose top corners share one alpha and whose bottom corners share
  // another draws as one quad (the picture is the same): llvmpipe pays per triangle far more
  // than per pixel, and a marked region is mostly such runs.
  const auto even = [&](int cx, int cy) {
    return corner(cx, cy).a == corner(cx + 1, cy).a && corner(cx, cy + 1).a == corner(cx + 1, cy + 1).a;
  };
  for (int cy = 0; cy < rows; ++cy) {
    const float y0 = static_cast<float>(cy * kCell), y1 = std::min(h, y0 + kCell);
    for (int cx = 0; cx < cols; ++cx) {
      if (!cells[static_cast<size_t>(cy) * cols + cx]) continue;
      int last = cx;
      if (even(cx, cy))
        // Each cell of the run being even, its corners all match the first cell's.
        while (last + 1 < cols && cells[static_cast<size_t>(cy) * cols + last + 1] && even(last + 1, cy)) ++last;
      const float x0 = static_cast<float>(cx * kCell), x1 = std::min(w, static_cast<float>((last + 1) * kCell));
      add(x0, y0, x1, y1, corner(cx, cy), corner(last + 1, cy), corner(last + 1, cy + 1), corner(cx, cy + 1));
      cx = last;
    }
  }
}

}  // namespace engine
