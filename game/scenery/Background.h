#pragma once
// Background: feeds the backdrop's materials (a shader-drawn gradient with grain and a vignette)
// parameters that wobble slowly with smooth noise, and fades the backdrop's grain layer: up to
// full opacity for the finish, back to the normal 0.787 otherwise. Everything runs on the frame
// clock (scaled game time), so a paused clock stills both the wobble and a fade.
//
// Every frame after all updates (LateUpdate) the noise step sets brightness, vignette feather
// and vignette power from the noise at the clock time and writes the six parameters to every
// material; only noiseAlpha, vignetteColor and zoom keep values set by others. FadeColors and
// ResetColors are bound by the scene (the finish screen's buttons) and called by the finish.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Material;
}

namespace game {

class Background : public engine::Component {
 public:
  WOBBLE_COMPONENT(Background)

  /// The first one created.
  static engine::Ref<Background> main;

  /// The grain layer's opacity in normal play, and at the finish.
  static constexpr float kNormalNoiseAlpha = 0.787f;
  static constexpr float kFinishNoiseAlpha = 1.0f;
  static constexpr float kFadeDuration = 0.5f;

  /// Written every frame by the noise step.
  float brightness = 0.425f;
  /// Opacity of the backdrop's grain layer.
  float noiseAlpha = 0.5f;
  engine::Color vignetteColor{0, 0, 0, 1};
  /// Written every frame by the noise step.
  float vignetteFeather = 1.23f;
  /// Written every frame by the noise step.
  float vignettePow = 2.22f;
  float zoom = 1;
  /// Every material that receives the parameters.
  std::vector<std::shared_ptr<engine::Material>> materials;
  /// The running fade.
  engine::RoutineHandle cor_FadeColors;

  /// Writes "_Brightness", "_NoiseAlpha", "_VignetteColor", "_VignetteFeather", "_VignettePow"
  /// and "_Zoom" to every material.
  void SetParameters();
  /// Stops the running fade and fades noiseAlpha over 0.5 s from where it is to 1 (finish) or
  /// 0.787.
  void FadeColors(bool isFinish);
  /// The normal look at once (a running fade stops): brightness 0.346, noiseAlpha 0.787, a black vignette, feather
  /// 1.23, power 2.22 (the next noise step replaces brightness, feather and power again).
  void ResetColors();
  /// Brightness, feather and power from the noise at clock time `t`, then SetParameters.
  void NoiseStep(float t);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// Forgets the instance (Engine::Reset).
  static void ResetStatics();

 private:
  engine::Routine FadeColors_Coroutine(bool isFinish);
};

}  // namespace game
