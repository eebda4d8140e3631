#include "game/scenery/PostEffectGlow.h"

#include "engine/render/Material.h"
#include "engine/render/PostGlowShader.h"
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
  blurMaterial->SetTexture("_NoiseTex", noiseTexture);
}

void PostEffectGlow::OnRenderOver(const engine::PostEffectTarget& destination) {
  if (!material) MakeMaterial();
  material->SetFloat("_BlurPower", blurPower);
  material->SetFloat("_GlowFade", glowFade);
  blurMaterial->SetFloat("_BlurPower", blurPower);
  if (glowFade <= 0) return;  // nothing glows
  const int w = (destination.width + kShrink - 1) / kShrink, h = (destination.height + kShrink - 1) / kShrink;
  const auto small = destination.Temporary(0, w, h);
  const auto blurred = destination.Temporary(1, w, h);
  if (!small || !blurred) return;
  small->filterMode = engine::FilterMode::Point;       // the blur reads it a texel a pixel
  blurred->filterMode = engine::FilterMode::Bilinear;  // stretched over the screen
  if (!destination.ShrinkInto(*small) || !destination.BlitInto(*small, blurMaterial.get(), *blurred)) return;
  if (!destination.view || !destination.list) {
    destination.Blit(*blurred, material.get());
    return;
  }
  // The halo reaches the blur's taps and one small pixel more through the stretch: 16 screen
  // pixels at the content's blur. The cells fade out over their outer ring, and only half a
  // cell more keeps the whole halo: what the ring's fade takes from its faint end is under a
  // level even for white on black (a test checks every alignment to the cells). Each pixel of
  // reach costs a blended, filtered pixel of the screen per pixel of outline.
  const float reach = static_cast<float>((engine::PostGlowShader::Reach(*material) + 1) * kShrink +
                                         engine::PostGlowShader::kCell / 2);
  engine::PostGlowShader::MarkCells(*destination.view, reach, destination.width, destination.height, cells_, cols_, rows_);
  engine::PostGlowShader::AddOverCells(*destination.list, *blurred, engine::PostGlowShader::Share(*material), cells_,
                                       cols_, rows_, destination.width, destination.height);
}

}  // namespace game
