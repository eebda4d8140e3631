#pragma once
// PostGlowShader ("PostGlow"): the two kinds of pass of the soft glow after the main camera
// (PostEffectGlow drives them).
//
//   blur pass ("_BlurPass" >= 0.5)  the source (a small copy of the camera's image) and four
//        copies of it shifted diagonally by "_BlurPower" x 1 target pixel (rounded, at least
//        one), averaged: a soft blur (shifted copies repeat the image's edge texels past its
//        edge); then "_NoiseTex", when set, repeated over it a texel a pixel and mixed in at
//        kGrain: a faint grain in the halo, so its smooth ramps do not band.
//   over pass (otherwise)  the source (the blurred copy) stretched over the whole target and
//        blended in with weight share = 0.25 x clamp01("_GlowFade"): the image keeps (1 - share)
//        of itself, so flat areas keep their brightness while bright shapes bleed a soft halo
//        into darker surroundings. A share of 0 draws nothing.
//
// The blur pass replaces every pixel of its target; the over pass blends into what is there.
//
// Over a flat backdrop the halo is the backdrop itself, so a pass that knows what was drawn
// over the backdrop (AddOverCells) blends the glow only in cells of the screen within the
// halo's reach of it, fading out over the outer ring of cells so no edge shows: on llvmpipe
// the one full-screen blended quad is most of what the glow costs.

#include <cstdint>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class PostGlowShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;

  static constexpr float kReachPixels = 1.0f;
  static constexpr float kStrength = 0.25f;
  static constexpr float kGrain = 1.0f / 16.0f;
  /// Side of a cell of the screen, pixels.
  static constexpr int kCell = 16;

  /// Marks (1) the kCell cells of a width x height screen that lie within `reach` pixels of a
  /// triangle `view` draws over its opaque cover; `cells` gets cols x rows entries, row by row.
  static void MarkCells(const DrawList& view, float reach, int width, int height, std::vector<uint8_t>& cells,
                        int& cols, int& rows);
  /// The over pass of `glow` (stretched over the whole screen) at `share`, only over the marked
  /// cells: full inside, fading to nothing over the cells at the edge of the marked ones.
  static void AddOverCells(DrawList& out, const Texture& glow, float share, const std::vector<uint8_t>& cells,
                           int cols, int rows, int width, int height);

  /// The blur's shift in whole pixels and the glow's share, for a material.
  static float Reach(const Material& m);
  static float Share(const Material& m);

 private:
  static void Blur(const ShaderInput& in, const Rect& box, DrawList& out);
  static void Composite(const ShaderInput& in, const Rect& box, DrawList& out);
};

}  // namespace engine
