#pragma once
// GlowShader ("Glow"): a soft halo. The distance from the glow's centre is read from the first
// texture coordinates (|uv| = 0 at the centre, 1 at the rim, as the ball's skin and the glow
// meshes lay them out; without uv, from the positions relative to the mesh's extent). The
// second channel carries the glow's shape, as GlowMesh writes it: uv2.x is the radius (in the
// same units) inside which the glow is at full strength, uv2.y the fall-off exponent beyond it
// (<= 0 reads as 2). Opacity = vertex colour x "_Color" x the renderer's colour, times
//   (1 - clamp01((|uv| - radius) / (1 - radius))) ^ exponent.
// "_Additive" > 0.5 adds light instead of blending.
//
// A glow of one shape (the same uv2 at every vertex, as GlowMesh writes it) is drawn on the
// mesh's own triangles from a fall-off texture: texel (s, t) holds the fall-off at distance
// |(2s - 1, 2t - 1)|, and each vertex takes 0.5 + 0.5 uv as its texture coordinates, so every
// pixel gets the fall-off at its own distance. A handful of such textures is kept, one per
// shape. A mesh whose shape varies is drawn untextured, each triangle cut into a grid with the
// fall-off on the grid's corners (sixteen triangles for one: far more work for a GPU).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class Texture;

class GlowShader : public Shader {
 public:
  GlowShader();
  ~GlowShader() override;
  void Draw(const ShaderInput& in, DrawList& out) const override;
  /// The fall-off factor at a distance from the centre.
  static float Falloff(float distance, float radius, float exponent);
  /// Texels across a fall-off texture.
  static constexpr int kFalloffSize = 128;

 private:
  struct FalloffTexture {
    int32_t radiusKey = -1, exponentKey = -1;
    std::shared_ptr<Texture> texture;
    uint64_t lastUse = 0;
  };
  /// The texture of a glow shape, made on first use (the least recently used one goes).
  std::shared_ptr<Texture> FalloffFor(Vector2 shape) const;
  void DrawTextured(const ShaderInput& in, const Color& base, Vector2 shape, DrawList& out) const;
  void DrawSubdivided(const ShaderInput& in, const Color& base, DrawList& out) const;

  mutable std::vector<FalloffTexture> falloffs_;
  mutable uint64_t uses_ = 0;
};

}  // namespace engine
