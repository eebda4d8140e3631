#pragma once
// PostGlowShader ("PostGlow"): the two kinds of pass of the soft glow after the main camera
// (PostEffectGlow drives them).
//
//   blur pass ("_BlurPass" >= 0.5)  the source (the camera's image, drawn into a smaller
//        target) and four copies of it shifted diagonally by "_BlurPower" x 1.5 target pixels
//        (rounded, at least one), averaged: a soft blur; shifted copies repeat the image's edge
//        texels past its edge
//   composite (otherwise)  the source (the camera's image) with its brightness times
//        (1 - share), then "_GlowTex" (the blurred copy) stretched over it and added with weight
//        share = 0.25 x clamp01("_GlowFade"). The weights sum to one, so flat areas keep their
//        brightness while bright shapes bleed a soft halo into darker surroundings. Without a
//        "_GlowTex", or with a share of 0, the image is copied as it is.
//
// "_NoiseTex" is accepted (the pass's material binds it) and not sampled: every pass here is a
// whole-target quad, and a further one for grain would cost more than the grain shows.

#include "engine/render/Shader.h"

namespace engine {

class PostGlowShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;

  static constexpr float kReachPixels = 1.5f;
  static constexpr float kStrength = 0.25f;
  /// The blur's shift in whole pixels and the glow's share, for a material.
  static float Reach(const Material& m);
  static float Share(const Material& m);

 private:
  static void Blur(const ShaderInput& in, const Rect& box, DrawList& out);
  static void Composite(const ShaderInput& in, const Rect& box, DrawList& out);
};

}  // namespace engine
