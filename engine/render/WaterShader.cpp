/*
 * Draws a water mesh in up to three layers, back to front: the refraction view, the body tinted by
 * depth, and a light strip along the surface. The view has a textured batch of its own, requested
 * before the untextured blended batch that the body and the strip share. Without a refraction
 * texture, texture rows or a positive line width, the matching layer is left out.
 */
#include "engine/render/WaterShader.h"

#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// The refraction view: the target's pixels behind each vertex, swayed a little. The view shows
// `shown` of the target (fractions, from the top-left).
void DrawRefraction(const ShaderInput& in, const Texture& view, float distortion, const Vector4& shown, DrawList& out) {
  DrawBatch& b = out.BatchFor(&view, BlendMode::None);
  const int first = static_cast<int>(b.vertices.size());
  // The texture spans only the shown part of the target: at 800 pixels wide with shown.z 0.5, w is
  // 400, and an unswayed vertex 100 pixels right of x0 samples u = 0.25. Draw has checked that
  // shown.z and shown.w are positive, and max covers an empty target, so neither divisor is zero.
  const float w = static_cast<float>(std::max(in.targetWidth, 1)) * shown.z;
  const float h = static_cast<float>(std::max(in.targetHeight, 1)) * shown.w;
  const float x0 = shown.x * static_cast<float>(in.targetWidth), y0 = shown.y * static_cast<float>(in.targetHeight);
  for (int i = 0; i < in.vertexCount; ++i) {
    const Vector2 p = in.Pixel(i);
    // The sway stays within plus or minus `distortion` pixels and moves only the texture
    // coordinates, never the vertex, so the water's outline holds still.
    const float sway = std::sin(in.time * 2.1f + p.x * 0.05f) * distortion;
    b.vertices.push_back({p.x, p.y, {255, 255, 255, 255}, Mathf::Clamp01((p.x + sway - x0) / w),
                          Mathf::Clamp01((p.y + sway * 0.5f - y0) / h)});
  }
  for (int i = 0; i < in.indexCount; ++i) b.indices.push_back(first + in.indices[i]);
}
}  // namespace

void WaterShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  if (in.indexCount < 3) return;
  if (const Texture* view = m.GetTexture("_RefractionTex")) {
    const Vector4 shown = m.GetVector("_RefractionRect", Vector4(0, 0, 1, 1));
    if (shown.z > 0.0f && shown.w > 0.0f) DrawRefraction(in, *view, m.GetFloat("_Distortion", 2.0f), shown, out);
  }

  const Color surface = m.GetColor("_Color", Color(0.35f, 0.65f, 0.95f, 0.55f)) * in.tint;
  const Color deep = m.GetColor("_DeepColor", Color(0.05f, 0.20f, 0.45f, 0.85f)) * in.tint;
  DrawBatch& b = out.BatchFor(nullptr, BlendMode::Blend);
  const int first = static_cast<int>(b.vertices.size());
  for (int i = 0; i < in.vertexCount; ++i) {
    const float depth = in.tangents ? Mathf::Clamp01(in.tangents[i].y) : 0.0f;
    Color c = Color::Lerp(surface, deep, depth) * in.VertexColor(i);
    // The threshold lies between the edge row's 0 and the bottom row's 0.5, so only the edge row
    // turns transparent and interpolation between the two rows makes the fade.
    if (in.uv && in.uv[i].y < 0.25f) c.a = 0;  // the edge row fades the bottom out
    const Vector2 p = in.Pixel(i);
    b.vertices.push_back({p.x, p.y, Pack(c), 0, 0});
  }
  for (int i = 0; i < in.indexCount; ++i) b.indices.push_back(first + in.indices[i]);

  // The surface line: a strip hanging from the top-row vertices (uv.y == 1), left to right.
  const float lineWidth = m.GetFloat("_LineWidth", 3.0f);
  if (!in.uv || lineWidth <= 0.0f) return;
  std::vector<int> top;
  // The strip joins consecutive entries, so the mesh must list its top row from left to right.
  for (int i = 0; i < in.vertexCount; ++i)
    if (in.uv[i].y > 0.99f) top.push_back(i);
  if (top.size() < 2) return;
  const Color line = m.GetColor("_LineColor", Color(0.85f, 0.95f, 1.0f, 0.8f)) * in.tint;
  const Color32 solid = Pack(line), clear = Pack(Color(line.r, line.g, line.b, 0));
  const int start = static_cast<int>(b.vertices.size());
  for (int i : top) {
    const Vector2 p = in.Pixel(i);
    b.vertices.push_back({p.x, p.y, solid, 0, 0});
    b.vertices.push_back({p.x, p.y + lineWidth, clear, 0, 0});
  }
  // Each top vertex added a pair, solid then clear. With start 100 and k = 1, a is 102, giving
  // triangles 102, 104, 105 and 102, 105, 103.
  for (size_t k = 0; k + 1 < top.size(); ++k) {
    const int a = start + static_cast<int>(k) * 2;
    for (int idx : {a, a + 2, a + 3, a, a + 3, a + 1}) b.indices.push_back(idx);
  }
}

}  // namespace engine
