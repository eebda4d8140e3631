/*
 * Drives a set of shared material parameters from clock-based noise and runs a timed fade of the
 * grain opacity. LateUpdate calls NoiseStep, which recomputes three values and pushes the whole
 * set through SetParameters. The fade coroutine changes only noiseAlpha and leaves the upload to
 * that step, whereas ResetColors uploads at once.
 */
#include "game/scenery/Background.h"

#include "engine/core/Noise.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace game {

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

engine::Ref<Background> Background::main;

void Background::Reflect(engine::TypeBuilder<Background>& t) {
  t.Field("brightness", &Background::brightness).Limits(0, 10)
      .Field("noiseAlpha", &Background::noiseAlpha).Limits(0, 1)
      .Field("vignetteColor", &Background::vignetteColor)
      .Field("vignetteFeather", &Background::vignetteFeather).Limits(0, 100)
      .Field("vignettePow", &Background::vignettePow).Limits(0, 100)
      .Field("zoom", &Background::zoom).Limits(0.001, 1000)
      .Field("materials", &Background::materials)
      .Method("FadeColors", &Background::FadeColors)
      .Method("ResetColors", &Background::ResetColors);
}

void Background::ResetStatics() { main.Reset(); }

void Background::Awake() {
  // A later instance does not take over while the first is still set.
  if (!main) main = this;
}

void Background::OnDestroy() {
  // Only the registered instance clears the reference, so destroying a second one leaves main in
  // place.
  if (main.get() == this) main.Reset();
}

void Background::LateUpdate() { NoiseStep(engine::Time::time()); }

void Background::NoiseStep(float t) {
  const auto noise = [](float x, float y) { return Clamp01(engine::Noise::Perlin(x, y)); };
  // The clamp keeps each value inside its range. A noise value of 0.5 gives brightness 0.34,
  // feather 1.23 and power 2.25. Power samples the same row as brightness at 1.1 times the speed,
  // so the two drift apart.
  brightness = Lerp(0.33f, 0.35f, noise(t, 0));
  vignetteFeather = Lerp(1.2f, 1.26f, noise(0, t));
  vignettePow = Lerp(2.0f, 2.5f, noise(1.1f * t, 0));
  SetParameters();
}

void Background::SetParameters() {
  for (const auto& m : materials) {
    if (!m) continue;
    m->SetFloat("_Brightness", brightness);
    m->SetFloat("_NoiseAlpha", noiseAlpha);
    m->SetColor("_VignetteColor", vignetteColor);
    m->SetFloat("_VignetteFeather", vignetteFeather);
    m->SetFloat("_VignettePow", vignettePow);
    m->SetFloat("_Zoom", zoom);
  }
}

void Background::FadeColors(bool isFinish) {
  // Stopping first keeps two fades from writing noiseAlpha in the same frame.
  StopCoroutine(cor_FadeColors);
  cor_FadeColors = StartCoroutine(FadeColors_Coroutine(isFinish));
}

engine::Routine Background::FadeColors_Coroutine(bool isFinish) {
  const float startTime = engine::Time::time();
  const float from = noiseAlpha;
  const float target = isFinish ? kFinishNoiseAlpha : kNormalNoiseAlpha;
  for (;;) {
    // Progress comes from the clock, so frame rate does not alter the length. From 0.787 to 1, a
    // quarter of a second gives u = 0.5 and an alpha of about 0.894.
    const float u = (engine::Time::time() - startTime) / kFadeDuration;
    noiseAlpha = Lerp(from, target, u);
    if (u >= 1) break;
    co_await engine::NextFrame{};
  }
  cor_FadeColors.Reset();
}

void Background::ResetColors() {
  // A fade still running would carry noiseAlpha away again.
  StopCoroutine(cor_FadeColors);
  brightness = 0.346f;
  noiseAlpha = kNormalNoiseAlpha;
  vignetteColor = engine::Color(0, 0, 0, 1);
  vignetteFeather = 1.23f;
  vignettePow = 2.22f;
  SetParameters();
}

}  // namespace game
