#pragma once
// GlowShader ("Glow"): a soft halo. The distance from the glow's centre is read from the first
// texture coordinates (|uv| = 0 at the centre, 1 at the rim, as the ball's skin and the glow
// meshes lay them out; without uv, from the positions relative to the mesh's extent). The
// second channel carries the glow's shape, as GlowMesh writes it: uv2.x is the radius (in the
// same units) inside which the glow is at full strength, uv2.y the fall-off exponent beyond it
// (<= 0 reads as 2). Opacity = vertex colour x "_Color" x the renderer's colour, times
//   (1 - clamp01((|uv| - radius) / (1 - radius))) ^ exponent.
// Each triangle is subdivided so the fall-off is smooth whatever the mesh. "_Additive" > 0.5
// adds light instead of blending.

#include "engine/render/Shader.h"

namespace engine {

class GlowShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;
  /// The fall-off factor at a distance from the centre.
  static float Falloff(float distance, float radius, float exponent);
};

}  // namespace engine
