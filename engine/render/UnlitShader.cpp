/*
 * Appends one renderer's triangles to the batch that matches its texture and blend mode. Positions
 * are transformed to pixels here, the material's colour and the tint are folded into each vertex
 * colour, and indices are shifted past whatever the batch already holds.
 */
#include "engine/render/UnlitShader.h"

#include "engine/render/Material.h"

namespace engine {

void UnlitShader::Draw(const ShaderInput& in, DrawList& out) const {
  const Material& m = *in.material;
  const Color base = m.color() * in.tint;
  if (base.a <= 0.0f || in.indexCount < 3) return;  // invisible: spend nothing on it
  const Texture* texture = in.mainTexture ? in.mainTexture : m.mainTexture();
  DrawBatch& b = out.BatchFor(texture, BlendFrom(m));
  // Thousands of small shapes come through here each frame: write in place, no per-vertex
  // growth checks.
  const size_t first = b.vertices.size();
  b.vertices.resize(first + static_cast<size_t>(in.vertexCount));
  DrawVertex* v = b.vertices.data() + first;
  const Affine2D& t = in.toPixels;
  const Color32 flat = Pack(base);
  const bool uv = texture && in.uv;
  for (int i = 0; i < in.vertexCount; ++i, ++v) {
    const Vector3& p = in.positions[i];
    v->x = t.a * p.x + t.c * p.y + t.tx;
    v->y = t.b * p.x + t.d * p.y + t.ty;
    v->color = in.colors ? Pack(in.colors[i] * base) : flat;
    if (uv) {
      v->u = Mathf::Clamp01(in.uv[i].x);
      // Mesh v runs up and draw-list v runs down, so a mesh v of 0.25 is written as 0.75.
      v->v = Mathf::Clamp01(1.0f - in.uv[i].y);
    }
  }
  const size_t firstIndex = b.indices.size();
  b.indices.resize(firstIndex + static_cast<size_t>(in.indexCount));
  int* index = b.indices.data() + firstIndex;
  // Incoming indices count from this mesh's own first vertex: with 8 vertices already in the
  // batch, index 2 becomes 10.
  const int offset = static_cast<int>(first);
  for (int i = 0; i < in.indexCount; ++i) index[i] = offset + in.indices[i];
}

}  // namespace engine
