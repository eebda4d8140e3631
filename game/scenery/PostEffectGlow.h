#pragma once
// PostEffectGlow: the full-screen glow pass after the main camera renders (a PostEffect on the
// camera's object). Its material is made on demand from `shader`, with "_NoiseTex" set to
// `noiseTexture`, and made again on the next rendered frame whenever it is gone (a reload, or
// anything that dropped it); every frame it sends "_BlurPower" and "_GlowFade".
//
// The glow only draws over the camera's image, so the camera draws straight to the screen (see
// PostEffect). It is worked out small, where it is cheap: the view is drawn again at an eighth
// of the screen's size, blurred there (the shader's blur pass, which also lays the noise over
// it), and the blurred copy is stretched over the screen and blended in: only over the cells
// near what the view draws over its backdrop when the renderer hands the view over (see
// PostGlowShader), through the material in one quad otherwise. With a `glowFade` of 0 nothing
// glows and the pass draws nothing; where the renderer offers no scratch images the image stays
// as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PostEffect.h"

namespace engine {
class Texture;
}

namespace game {

class PostEffectGlow : public engine::PostEffect {
 public:
  WOBBLE_COMPONENT(PostEffectGlow)

  /// The small copy's size, as a fraction of the screen's on each side.
  static constexpr int kShrink = 8;

  /// The pass's shader, by its registered name.
  std::string shader = "PostGlow";
  /// Bound as "_NoiseTex" when the material is made.
  std::shared_ptr<engine::Texture> noiseTexture;
  /// Sent as "_BlurPower" every frame.
  float blurPower = 1;
  /// Sent as "_GlowFade" every frame.
  float glowFade = 1;

  bool drawsOver() const override { return true; }
  void OnRenderOver(const engine::PostEffectTarget& destination) override;

 private:
  void MakeMaterial();

  std::shared_ptr<engine::Material> blurMaterial;
  /// The screen's cells the glow is blended over this frame (kept between frames).
  std::vector<uint8_t> cells_;
  int cols_ = 0, rows_ = 0;
};

}  // namespace game
