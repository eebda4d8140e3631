#include "engine/render/UnlitShader.h"

#include "engine/render/Material.h"

namespace engine {

void UnlitShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const Color base = m.color() * in.tint;
  if (base.a <= 0.0f || in.indexCount < 3) return;  // invisible: spend nothing on it
  const Texture* texture = in.mainTexture ? in.mainTexture : m.mainTexture();
  DrawBatch& b = out.BatchFor(texture, BlendFrom(m));
  const int first = static_cast<int>(b.vertices.size());
  const Affine2D& t = in.toPixels;
  for (int i = 0; i < in.vertexCount; ++i) {
    const Vector3& p = in.positions[i];
    DrawVertex v;
    v.x = t.a * p.x + t.c * p.y + t.tx;
    v.y = t.b * p.x + t.d * p.y + t.ty;
    v.color = Pack(in.colors ? in.colors[i] * base : base);
    if (texture && in.uv) {
      v.u = Mathf::Clamp01(in.uv[i].x);
      v.v = Mathf::Clamp01(1.0f - in.uv[i].y);
    }
    b.vertices.push_back(v);
  }
  for (int i = 0; i < in.indexCount; ++i) b.indices.push_back(first + in.indices[i]);
}

}  // namespace engine
