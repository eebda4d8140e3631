#pragma once
// UnlitShader ("Default", "Textured"): vertex colour x material "_Color" x the renderer's colour,
// times the texture when there is one (a sprite's, or the material's "_MainTex"). "_Additive"
// > 0.5 adds instead of blending. Texture coordinates outside [0, 1] are clamped (no wrap).

#include "engine/render/Shader.h"

namespace engine {

class UnlitShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;
};

}  // namespace engine
