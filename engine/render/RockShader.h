#pragma once
// RockShader ("Rock"): a flat rock body with a darker rim band, for the meshes RockProcedural
// builds. The band is read from uv.y: 1 on the rock's outer edge, 0 on the inner edge of the
// band and over the whole fill.
//   fill  "_Color", shaded down towards the bottom of the rock by "_FillShade" (0.12)
//   band  "_RimColor" (default "_Color" at 55 % brightness) where uv.y >= "_RimStart" (0.45),
//         darkening a little towards the outer edge; the border between fill and band is cut
//         exactly, so it stays crisp at any size
//   edge  a one-pixel fading band outside the outer edge (uv.y = 1) smooths the silhouette
// Everything is times vertex colours (white when the mesh has none) and the renderer's colour.

#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class RockShader : public Shader {
 public:
  struct Params {
    Color fill, rim;
    float rimStart = 0.45f;
    float fillShade = 0.12f;
  };
  static Params Read(const Material& m, const Color& tint);
  /// The colour at band coordinate v (uv.y) and height h (0 at the rock's bottom, 1 at its top).
  static Color Evaluate(const Params& p, float v, float h);

  void Draw(const ShaderInput& in, DrawList& out) const override;

 private:
  struct Corner {
    Vector2 pixel;
    float v, h;
    Color tint;
  };
  void EmitPiece(const Params& p, const Corner* corners, int count, bool band, DrawBatch& b) const;
  void Feather(const ShaderInput& in, const Params& p, float yMin, float ySpan, DrawBatch& b) const;
};

}  // namespace engine
