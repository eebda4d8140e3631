#pragma once
// SkinShader ("Skin"): a soft glossy body, lit from the upper left, for the ball's skin. The
// mesh is a fan around its object's origin whose texture coordinates put the rim on the unit
// circle (|uv| = 1 at the rim, 0 at the centre). Each vertex is placed on a unit disc by its
// direction from the origin and its |uv|, so the light stays put while the ball rolls and the
// shading stretches with the skin when it squashes. Two passes, each one batch:
//   body   vertex colour x "_Color" x the renderer's colour, darkened away from the light and
//          towards the rim; a one-pixel fading band outside the rim smooths the edge
//   gloss  a white highlight, its opacity times "_Gloss" (default 1; 0 turns it off)
// The shading lives in two small images made once per shader, read per pixel.

#include <memory>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class SkinShader : public Shader {
 public:
  SkinShader();
  ~SkinShader() override;
  void Draw(const ShaderInput& in, DrawList& out) const override;

  /// Brightness factor of the body at a point of the unit disc (y up), in [0, 1].
  static float Shade(Vector2 disc);
  /// Opacity of the highlight at a point of the unit disc, in [0, 1].
  static float Gloss(Vector2 disc);

 private:
  std::shared_ptr<Texture> shade_, gloss_;
  mutable std::vector<Vector2> disc_;
  mutable std::vector<Color32> colors_;
};

}  // namespace engine
