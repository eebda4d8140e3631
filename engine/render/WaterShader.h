#pragma once
// WaterShader ("Water"): the water body Water builds. Per vertex it reads the depth below the
// surface line from tangent.y (0 at the top of the unit box, 1 at its bottom) and the row from
// uv.y (1 surface, 0.5 bottom, 0 the edge row outside the ground line, which fades out).
//   colour  "_Color" (surface, default a clear blue) to "_DeepColor" with depth, times vertex
//           colours and the renderer's colour
//   line    a light band "_LineColor" along the surface, "_LineWidth" pixels (3) thick
//   behind  with "_RefractionTex" (a camera's render texture), the view behind the water is drawn
//           first through it, its texture coordinates swayed by "_Distortion" pixels (2) so the
//           ground seems to waver; "_RefractionRect" (x, y, width, height in fractions of the
//           target from its top-left; default the whole target) is the part the texture shows
// The surface follows the mesh's top vertices, which the game moves with the waves.

#include "engine/render/Shader.h"

namespace engine {

class WaterShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;
};

}  // namespace engine
