#pragma once
// FaderShader ("Fader"): the cover that hides a screen change. "_Slide" 0 shows nothing, 1
// covers the whole rectangle, 2 shows nothing again: from 0 to 1 the cover slides in from the
// left, from 1 to 2 it slides out at the right, so the motion reads as one sweep. The leading
// edge is slanted and soft. "_Slider" >= 0.5 mirrors the sweep (in from the right). The colour
// is the vertex colour x "_Color" x the renderer's colour.
//
// The shader draws within the pixel bounds of its geometry (the fader image's rectangle).

#include "engine/render/Shader.h"

namespace engine {

class FaderShader : public Shader {
 public:
  void Draw(const ShaderInput& in, DrawList& out) const override;

  /// Fraction of the rectangle's width covered on the row at `rowFraction` (0 top, 1 bottom)
  /// and the cover's opacity at `xFraction` (0 left, 1 right) for a slide value; what Draw
  /// draws, for tests and tools.
  static float Coverage(float slide, float xFraction, float rowFraction, bool mirrored);
};

}  // namespace engine
