/*
 * Measures a shader input's extent in pixels and in texture coordinates, and reads the blend mode
 * from a material.
 */
#include "engine/render/Shader.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

void Shader::PixelBounds(const ShaderInput& in, Rect& pixels, Rect& uvRange) {
  pixels = {};
  uvRange = {0, 0, 1, 1};
  // With no vertices, the empty rectangle and the full 0..1 range set above stand.
  if (in.vertexCount <= 0) return;
  Vector2 lo = in.Pixel(0), hi = lo;
  for (int i = 1; i < in.vertexCount; ++i) {
    const Vector2 p = in.Pixel(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  pixels = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (!in.uv) return;
  Vector2 ulo = in.uv[0], uhi = ulo;
  for (int i = 1; i < in.vertexCount; ++i) {
    ulo = {std::min(ulo.x, in.uv[i].x), std::min(ulo.y, in.uv[i].y)};
    uhi = {std::max(uhi.x, in.uv[i].x), std::max(uhi.y, in.uv[i].y)};
  }
  // A range thinner than 1e-6 on either axis stays 0..1, so its width and height are never zero.
  if (uhi.x - ulo.x > 1e-6f && uhi.y - ulo.y > 1e-6f) uvRange = {ulo.x, ulo.y, uhi.x - ulo.x, uhi.y - ulo.y};
}

BlendMode Shader::BlendFrom(const Material& m) {
  return m.GetFloat("_Additive") > 0.5f ? BlendMode::Add : BlendMode::Blend;
}

}  // namespace engine
