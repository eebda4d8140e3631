#include "engine/render/GlowShader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr int kSteps = 4;  // each triangle edge is cut in this many parts
}

float GlowShader::Falloff(float distance, float radius, float exponent) {
  radius = Mathf::Clamp(radius, 0.0f, 0.999f);
  if (exponent <= 0.0f) exponent = 2.0f;
  const float t = Mathf::Clamp01((distance - radius) / (1.0f - radius));
  return std::pow(1.0f - t, exponent);
}

void GlowShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const Color base = m.color() * in.tint;
  if (base.a <= 0.0f || in.indexCount < 3) return;

  // Without texture coordinates, measure the distance on the positions, scaled to the extent.
  float extent = 0.0f;
  if (!in.uv) {
    for (int i = 0; i < in.vertexCount; ++i) extent = std::max(extent, Vector2(in.positions[i]).magnitude());
    if (extent <= 0.0f) return;
  }
  auto uvOf = [&](int i) { return in.uv ? in.uv[i] : Vector2(in.positions[i]) / extent; };
  auto shapeOf = [&](int i) { return in.uv2 ? in.uv2[i] : Vector2(0, 2); };

  DrawBatch& b = out.BatchFor(nullptr, BlendFrom(m));
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    const int ia = in.indices[t], ib = in.indices[t + 1], ic = in.indices[t + 2];
    const Vector2 pa = in.Pixel(ia), pb = in.Pixel(ib), pc = in.Pixel(ic);
    const Vector2 ua = uvOf(ia), ub = uvOf(ib), uc = uvOf(ic);
    const Vector2 sa = shapeOf(ia), sb = shapeOf(ib), sc = shapeOf(ic);
    const Color ca = in.VertexColor(ia) * base, cb = in.VertexColor(ib) * base, cc = in.VertexColor(ic) * base;
    const int first = static_cast<int>(b.vertices.size());
    // Barycentric grid: vertex (i, j) at a + (b - a) i/k + (c - a) j/k, rows of k + 1 - j.
    for (int j = 0; j <= kSteps; ++j) {
      for (int i = 0; i + j <= kSteps; ++i) {
        const float wb = static_cast<float>(i) / kSteps, wc = static_cast<float>(j) / kSteps;
        const float wa = 1.0f - wb - wc;
        const Vector2 p = pa * wa + pb * wb + pc * wc;
        const Vector2 uv = ua * wa + ub * wb + uc * wc;
        const Vector2 shape = sa * wa + sb * wb + sc * wc;
        Color c = ca * wa + cb * wb + cc * wc;
        c.a *= Falloff(uv.magnitude(), shape.x, shape.y);
        b.vertices.push_back({p.x, p.y, Pack(c), 0, 0});
      }
    }
    auto index = [&](int i, int j) {
      // Rows before row j hold (k + 1) + k + ... + (k + 2 - j) vertices.
      return first + j * (kSteps + 1) - j * (j - 1) / 2 + i;
    };
    for (int j = 0; j < kSteps; ++j) {
      for (int i = 0; i + j < kSteps; ++i) {
        for (int k : {index(i, j), index(i + 1, j), index(i, j + 1)}) b.indices.push_back(k);
        if (i + j + 1 < kSteps)
          for (int k : {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)}) b.indices.push_back(k);
      }
    }
  }
}

}  // namespace engine
