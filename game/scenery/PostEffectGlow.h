#pragma once
// PostEffectGlow: the full-screen glow pass after the main camera renders (a PostEffect on the
// camera's object). Its material is made on demand from `shader`, with "_NoiseTex" set to
// `noiseTexture`, and made again on the next rendered frame whenever it is gone (a reload, or
// anything that dropped it); every frame it sends "_BlurPower" and "_GlowFade" and copies the
// camera's image to the screen through it.
//
// The glow is worked out small, where it is cheap: the image is shrunk to a quarter of its size
// and blurred in the same step (the shader's blur pass) into one of two scratch images, and the
// next frame's last pass stretches it over the image as "_GlowTex" (a frame late, so the device
// never waits for a step it has just been given). Where the renderer offers no scratch images
// the image is copied as it is.

#include <memory>
#include <string>

#include "engine/render/PostEffect.h"

namespace engine {
class Texture;
}

namespace game {

class PostEffectGlow : public engine::PostEffect {
 public:
  WOBBLE_COMPONENT(PostEffectGlow)

  /// The pass's shader, by its registered name.
  std::string shader = "PostGlow";
  /// Bound as "_NoiseTex" when the material is made.
  std::shared_ptr<engine::Texture> noiseTexture;
  /// Sent as "_BlurPower" every frame.
  float blurPower = 1;
  /// Sent as "_GlowFade" every frame.
  float glowFade = 1;

  void OnRenderImage(const engine::Texture& source, const engine::PostEffectTarget& destination) override;

 private:
  void MakeMaterial();
  /// The blurred quarter-size copy of `source` in scratch image `index`; null without them.
  std::shared_ptr<engine::Texture> BlurredCopy(const engine::Texture& source, const engine::PostEffectTarget& destination,
                                               int index);

  std::shared_ptr<engine::Material> blurMaterial;
  /// The blurred copy of the frame before, and which scratch image this frame writes.
  std::shared_ptr<engine::Texture> lastGlow;
  int frameParity = 0;
};

}  // namespace game
