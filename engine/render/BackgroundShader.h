#pragma once
// BackgroundShader ("Background"): the backdrop behind a level: a vertical gradient between
// "_Color2" (bottom) and "_Color1" (top) that deepens towards the edges into the darkened pair
// "_ColorDark2" / "_ColorDark1", a vignette towards "_VignetteColor", and fine grain whose
// strength is "_NoiseAlpha" (0 none, 1 full).
//
//   r      distance from the centre of the quad, 1 at its corners, divided by "_Zoom"
//   light  clamp01(("_Brightness" / 0.35) * (1 - 0.6 r^2))   1 = the bright gradient
//   vig    clamp01(r / "_VignetteFeather") ^ "_VignettePow", scaled by the vignette alpha
//   grain  each pixel darkened by up to 9% x "_NoiseAlpha", following the grey levels of
//          "_NoiseTex" (or a built-in tile of random grain), tiled at its size x "_Zoom"; the
//          gradient is lifted by the grain's mean so the grain does not darken the backdrop
//
// Drawn in one opaque pass over the pixel bounds of its geometry (a quad facing the camera),
// clipped to the target: vertex colours on a grid of cells of at most 40 pixels, each noise
// tile its own patch of the grid so texture coordinates stay within [0, 1]. The cost does not
// depend on the mesh.

#include <cstdint>
#include <memory>

#include "engine/render/Shader.h"

namespace engine {

class BackgroundShader : public Shader {
 public:
  BackgroundShader();
  ~BackgroundShader() override;
  void Draw(const ShaderInput& in, DrawList& out) const override;

  /// The colour at a point of the quad (uv in [0, 1], v up), before grain; tests and tools read
  /// it to know what the backdrop looks like.
  static Color Evaluate(const Material& m, Vector2 uv, float aspect);

 private:
  struct Params {
    Color top, bottom, darkTop, darkBottom, vignette;
    float brightness, zoom, feather, power;
  };
  static Params Read(const Material& m);
  static Color Evaluate(const Params& p, Vector2 uv, float aspect);
  /// The grain as a multiplier texture for this strength (rebuilt only when it changes).
  const Texture& GrainTile(const Texture* source, float strength) const;

  mutable std::unique_ptr<Texture> builtIn_;  // random grain, made on first use
  mutable std::unique_ptr<Texture> grain_;    // the multiplier tile for the last strength
  mutable uint64_t grainSource_ = 0, grainSourceRevision_ = 0;
  mutable float grainStrength_ = -1.0f;
};

}  // namespace engine
