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

}  // namespace engine
