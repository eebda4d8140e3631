#include "game/scenery/PostEffectGlow.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace game {

void PostEffectGlow::Reflect(engine::TypeBuilder<PostEffectGlow>& t) {
  t.Field("shader", &PostEffectGlow::shader)
      .Field("noiseTexture", &PostEffectGlow::noiseTexture)
      .Field("blurPower", &PostEffectGlow::blurPower).Limits(0, 100)
      .Field("glowFade", &PostEffectGlow::glowFade).Limits(0, 100);
}

void PostEffectGlow::MakeMaterial() {
  material = std::make_shared<engine::Material>(shader, "PostEffectGlow");
  material->SetTexture("_NoiseTex", noiseTexture);
  blurMaterial = std::make_shared<engine::Material>(shader, "PostEffectGlow (blur)");
  blurMaterial->SetFloat("_BlurPass", 1);
}

void PostEffectGlow::OnRenderImage(const engine::Texture& source, const engine::PostEffectTarget& destination) {
  if (!material) MakeMaterial();
  material->SetFloat("_BlurPower", blurPower);
  material->SetFloat("_GlowFade", glowFade);
  blurMaterial->SetFloat("_BlurPower", blurPower);
  // The last pass adds the blurred copy of the frame before, while this frame's copy is made
  // into the other image: the device need not finish one step before it starts the next, and
  // a frame's lag in a soft halo does not show.
  material->SetTexture("_GlowTex", glowFade > 0 ? lastGlow : nullptr);
  destination.Blit(source, material.get());
  lastGlow = glowFade > 0 ? BlurredCopy(source, destination, frameParity) : nullptr;
  frameParity ^= 1;
}

std::shared_ptr<engine::Texture> PostEffectGlow::BlurredCopy(const engine::Texture& source,
                                                             const engine::PostEffectTarget& destination, int index) {
  // One small step: the image shrunk to a quarter and blurred on the way.
  const auto small = destination.Temporary(index, (destination.width + 3) / 4, (destination.height + 3) / 4);
  if (!small) return nullptr;
  small->filterMode = engine::FilterMode::Bilinear;  // stretched over the image by the last pass
  if (!destination.BlitInto(source, blurMaterial.get(), *small)) return nullptr;
  return small;
}

}  // namespace game
