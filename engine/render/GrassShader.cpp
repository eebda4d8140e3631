/*
 * Bends grass blades on the CPU and appends them, untextured, to a draw-list batch. For each
 * vertex Draw gathers root, height, bend and sway, has Bend rotate the point in local space, then
 * colours it and converts it to pixels.
 */
#include "engine/render/GrassShader.h"

#include <cmath>

#include "engine/render/Material.h"

namespace engine {

Vector2 GrassShader::Bend(Vector2 vertex, Vector2 root, float t, float bend, float strength, float sway) {
  // The clamp keeps a negative t out of the fractional power, which would give NaN. Bend 1,
  // strength 0.35 and no sway turn the tip by -0.35 radians: (0, 1) above the root moves to about
  // (0.34, 0.94).
  const float angle = -(bend * strength + sway) * std::pow(Mathf::Clamp01(t), 1.5f);
  const float c = std::cos(angle), s = std::sin(angle);
  const Vector2 d = vertex - root;
  return root + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
}

void GrassShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  if (in.tint.a <= 0.0f || in.indexCount < 3) return;
  const Color rootColor = m.GetColor("_Color", Color(0.30f, 0.62f, 0.28f));
  const Color tipColor = m.GetColor("_TipColor", Color::Lerp(rootColor, Color::white(), 0.35f));
  const float strength = m.GetFloat("_BendStrength", 0.35f);
  const float swayAmount = m.GetFloat("_Sway", 0.04f);

  DrawBatch& b = out.BatchFor(nullptr, BlendFrom(m));
  const int first = static_cast<int>(b.vertices.size());
  for (int i = 0; i < in.vertexCount; ++i) {
    const Vector3& p = in.positions[i];
    // Without tangents the vertex keeps its place and takes the root colour.
    Vector2 local(p);
    float t = 0;
    if (in.tangents) {
      const Vector4& tg = in.tangents[i];
      const Vector2 root(tg.x, tg.y);
      t = tg.w;
      const float bend = in.uv2 ? in.uv2[i].x : 0.0f;
      // The root's x shifts the phase, so blades side by side do not sway in step.
      const float sway = std::sin(in.time * 1.7f + root.x * 3.0f) * swayAmount;
      local = Bend(local, root, t, bend, strength, sway);
    }
    // Full brightness at z = -0.3, 0.825 at 0.2 and 0.65 from 0.7 on.
    const float shade = 1.0f - 0.35f * Mathf::Clamp01((p.z + 0.3f) / 1.0f);
    Color c = Color::Lerp(rootColor, tipColor, t) * in.VertexColor(i) * in.tint;
    c = {c.r * shade, c.g * shade, c.b * shade, c.a};
    const Vector2 px = in.toPixels.MultiplyPoint(local);
    b.vertices.push_back({px.x, px.y, Pack(c), 0, 0});
  }
  for (int i = 0; i < in.indexCount; ++i) b.indices.push_back(first + in.indices[i]);
}

}  // namespace engine
