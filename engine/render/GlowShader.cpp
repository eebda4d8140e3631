/*
 * Turns a glow mesh into draw-list triangles whose opacity fades with distance. Draw works out the
 * common colour, compares the vertices' shapes and picks a path: DrawTextured takes the fade from
 * a texture supplied by FalloffFor, DrawSubdivided computes it at the corners of a grid. Both rest
 * on Falloff, so they follow one formula. The kept textures and the use counter are mutable
 * members, so the const Draw still changes state and calls on one shader must not overlap across
 * threads.
 */
#include "engine/render/GlowShader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// With 4 parts a triangle becomes 15 vertices and 16 small triangles.
constexpr int kSteps = 4;  // each triangle edge is cut in this many parts
constexpr size_t kFalloffsKept = 8;
// Shapes closer than this share a fall-off texture.
constexpr float kRadiusStep = 1.0f / 512.0f, kExponentStep = 1.0f / 64.0f;

// Without texture coordinates the distance is measured on the positions, scaled by their
// largest distance from the origin (0 when there is none).
float Extent(const ShaderInput& in) {
  // Stays 0 when the mesh has texture coordinates; callers use it only when there are none.
  float extent = 0.0f;
  if (!in.uv)
    for (int i = 0; i < in.vertexCount; ++i) extent = std::max(extent, Vector2(in.positions[i]).magnitude());
  return extent;
}
}  // namespace

GlowShader::GlowShader() = default;
GlowShader::~GlowShader() = default;

float GlowShader::Falloff(float distance, float radius, float exponent) {
  // The cap of 0.999 keeps the divisor below at 0.001 or more, so a radius of 1 does not divide by
  // zero.
  radius = Mathf::Clamp(radius, 0.0f, 0.999f);
  if (exponent <= 0.0f) exponent = 2.0f;
  // Radius 0.5, exponent 2 and distance 0.75 give t = 0.5 and a factor of 0.25. Inside the radius
  // t clamps to 0, which gives 1; from distance 1 outward it gives 0.
  const float t = Mathf::Clamp01((distance - radius) / (1.0f - radius));
  return std::pow(1.0f - t, exponent);
}

void GlowShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const Color base = m.color() * in.tint;
  if (base.a <= 0.0f || in.indexCount < 3) return;
  const Vector2 shape = in.uv2 ? in.uv2[0] : Vector2(0, 2);
  bool oneShape = true;
  // Stops at the first vertex that differs. Without uv2 the loop does not run, and the default
  // shape (radius 0, exponent 2) takes the textured path.
  for (int i = 1; in.uv2 && i < in.vertexCount && oneShape; ++i) oneShape = in.uv2[i] == shape;
  if (oneShape) DrawTextured(in, base, shape, out);
  else DrawSubdivided(in, base, out);
}

std::shared_ptr<Texture> GlowShader::FalloffFor(Vector2 shape) const {
  // Rounding to whole steps lets nearly equal shapes share a texture: radius 0.3 gives key 154,
  // which stands for about 0.3008.
  const auto radiusKey = static_cast<int32_t>(std::lround(Mathf::Clamp(shape.x, 0.0f, 1.0f) / kRadiusStep));
  const auto exponentKey = static_cast<int32_t>(std::lround(Mathf::Clamp(shape.y, 0.0f, 64.0f) / kExponentStep));
  // Counted before the search, so a texture used now has a lastUse of at least 1, above the 0 of a
  // fresh slot.
  ++uses_;
  for (FalloffTexture& f : falloffs_)
    if (f.radiusKey == radiusKey && f.exponentKey == exponentKey) {
      f.lastUse = uses_;
      return f.texture;
    }
  // While there is room, the slot added here has lastUse 0 and wins the search below; once all
  // eight are taken, the search finds the one unused for longest.
  if (falloffs_.size() < kFalloffsKept) falloffs_.emplace_back();
  FalloffTexture* slot = &falloffs_.front();
  for (FalloffTexture& f : falloffs_)
    if (f.lastUse < slot->lastUse) slot = &f;
  // A draw list may still hold the old texture: the slot gets a new one.
  const int n = kFalloffSize;
  std::vector<Color32> pixels(static_cast<size_t>(n) * n);
  // Built from the rounded keys, not from the shape passed in, so the texture is the same
  // whichever shape asked first.
  const float radius = radiusKey * kRadiusStep, exponent = exponentKey * kExponentStep;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at texel centres: with 128 texels, q.x runs from -0.99609 to 0.99609.
      const Vector2 q((x + 0.5f) * 2.0f / n - 1.0f, (y + 0.5f) * 2.0f / n - 1.0f);
      const float a = Falloff(q.magnitude(), radius, exponent);
      // The fade is in alpha only; white leaves the colour to the vertices.
      pixels[static_cast<size_t>(y) * n + x] = {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))};
    }
  slot->texture = std::make_shared<Texture>(n, n, "GlowFalloff");
  slot->texture->SetPixels(std::move(pixels));
  slot->radiusKey = radiusKey;
  slot->exponentKey = exponentKey;
  slot->lastUse = uses_;
  return slot->texture;
}

void GlowShader::DrawTextured(const ShaderInput& in, const Color& base, Vector2 shape, DrawList& out) const {
  const float extent = Extent(in);
  // An extent of 0 puts all vertices at the origin, and the division below would have no meaning.
  if (!in.uv && extent <= 0.0f) return;
  std::shared_ptr<Texture> falloff = FalloffFor(shape);
  // The batch takes a raw pointer, and this slot may be given another texture before the list is
  // drawn; the list therefore gets the shared pointer too.
  out.Keep(falloff);
  DrawBatch& b = out.BatchFor(falloff.get(), BlendFrom(*in.material));
  // The batch may already hold other geometry, so the mesh's indices are shifted by its vertex
  // count.
  const int first = static_cast<int>(b.vertices.size());
  for (int i = 0; i < in.vertexCount; ++i) {
    const Vector2 p = in.Pixel(i);
    // The division applies to positions only. A uv of (0.5, 0.5) becomes texture coordinates
    // (0.75, 0.25), with v turned to run downwards.
    const Vector2 uv = in.uv ? in.uv[i] : Vector2(in.positions[i]) / extent;
    // Past the rim the fall-off is nil, as at the texture's edge.
    const float u = Mathf::Clamp01(0.5f + 0.5f * uv.x), v = Mathf::Clamp01(0.5f - 0.5f * uv.y);
    b.vertices.push_back({p.x, p.y, Pack(in.VertexColor(i) * base), u, v});
  }
  for (int t = 0; t + 2 < in.indexCount; t += 3)
    for (int k = 0; k < 3; ++k) b.indices.push_back(first + in.indices[t + k]);
}

void GlowShader::DrawSubdivided(const ShaderInput& in, const Color& base, DrawList& out) const {
  const Material& m = *in.material;
  const float extent = Extent(in);
  if (!in.uv && extent <= 0.0f) return;
  auto uvOf = [&](int i) { return in.uv ? in.uv[i] : Vector2(in.positions[i]) / extent; };
  auto shapeOf = [&](int i) { return in.uv2 ? in.uv2[i] : Vector2(0, 2); };

  // No texture here: the fade goes into the vertex alpha.
  DrawBatch& b = out.BatchFor(nullptr, BlendFrom(m));
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    const int ia = in.indices[t], ib = in.indices[t + 1], ic = in.indices[t + 2];
    const Vector2 pa = in.Pixel(ia), pb = in.Pixel(ib), pc = in.Pixel(ic);
    const Vector2 ua = uvOf(ia), ub = uvOf(ib), uc = uvOf(ic);
    const Vector2 sa = shapeOf(ia), sb = shapeOf(ib), sc = shapeOf(ic);
    const Color ca = in.VertexColor(ia) * base, cb = in.VertexColor(ib) * base, cc = in.VertexColor(ic) * base;
    // Taken anew for each triangle, since the grids share no vertices.
    const int first = static_cast<int>(b.vertices.size());
    // Barycentric grid: vertex (i, j) at a + (b - a) i/k + (c - a) j/k, rows of k + 1 - j.
    for (int j = 0; j <= kSteps; ++j) {
      for (int i = 0; i + j <= kSteps; ++i) {
        const float wb = static_cast<float>(i) / kSteps, wc = static_cast<float>(j) / kSteps;
        // The three weights sum to 1: i = 1, j = 2 gives wb = 0.25, wc = 0.5 and wa = 0.25.
        const float wa = 1.0f - wb - wc;
        const Vector2 p = pa * wa + pb * wb + pc * wc;
        const Vector2 uv = ua * wa + ub * wb + uc * wc;
        const Vector2 shape = sa * wa + sb * wb + sc * wc;
        Color c = ca * wa + cb * wb + cc * wc;
        // The uv is interpolated first and measured afterwards; interpolating the corners'
        // distances would miss a centre lying inside the triangle.
        c.a *= Falloff(uv.magnitude(), shape.x, shape.y);
        b.vertices.push_back({p.x, p.y, Pack(c), 0, 0});
      }
    }
    // Must match the order in which the loops above push vertices: index(1, 2) is first + 10,
    // after rows of 5 and 4.
    auto index = [&](int i, int j) {
      // Rows before row j hold (k + 1) + k + ... + (k + 2 - j) vertices.
      return first + j * (kSteps + 1) - j * (j - 1) / 2 + i;
    };
    for (int j = 0; j < kSteps; ++j) {
      for (int i = 0; i + j < kSteps; ++i) {
        for (int k : {index(i, j), index(i + 1, j), index(i, j + 1)}) b.indices.push_back(k);
        // The second triangle of the cell, absent at the slanted edge, where (i + 1, j + 1) would
        // lie outside the grid.
        if (i + j + 1 < kSteps)
          for (int k : {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)}) b.indices.push_back(k);
      }
    }
  }
}

}  // namespace engine
