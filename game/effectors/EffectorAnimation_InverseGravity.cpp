/*
 * Runs two motions side by side: Update moves the arrows every frame and, when the timer passes,
 * launches a coroutine that turns their container over several frames. The arrows' positions are
 * local, so the two do not disturb each other. Derived classes change the turn, its first time and
 * the setup through the virtual methods.
 */
#include "game/effectors/EffectorAnimation_InverseGravity.h"

#include "engine/core/Transform.h"
#include "game/toolkit/Ease.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void EffectorAnimation_InverseGravity::Reflect(engine::TypeBuilder<EffectorAnimation_InverseGravity>& t) {
  t.Field("arrow1", &EffectorAnimation_InverseGravity::arrow1)
      .Field("arrow2", &EffectorAnimation_InverseGravity::arrow2)
      .Field("arrowContainer", &EffectorAnimation_InverseGravity::arrowContainer)
      .Field("speed1", &EffectorAnimation_InverseGravity::speed1).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_InverseGravity::amp1).Limits(-1000, 1000)
      .Field("rotationInterval", &EffectorAnimation_InverseGravity::rotationInterval).Limits(0, 3600)
      .Field("rotationDuration", &EffectorAnimation_InverseGravity::rotationDuration).Limits(0, 3600);
}

void EffectorAnimation_InverseGravity::Start() {
  // Must come before the captures, because an override may change the container's rotation.
  PrepareContainer();
  arrow1Default = DeafultParams(arrow1.get());
  arrow2Default = DeafultParams(arrow2.get());
  arrowContainerDefault = DeafultParams(arrowContainer.get());
  rotationTimer = FirstTurnTime(EffectorAnimation::Now());
}

void EffectorAnimation_InverseGravity::Update() {
  const float now = EffectorAnimation::Now();
  const float a = amp1 * EffectorAnimation::Wave(now, speed1);
  EffectorAnimation::SetPosition(arrow1.get(), arrow1Default.localPosition + Vector2(0, a));
  EffectorAnimation::SetPosition(arrow2.get(), arrow2Default.localPosition - Vector2(0, a));
  if (now > rotationTimer) {
    StartCoroutine(Turn(rotationDuration));
    // The turn's own length is included so that the interval is pure rest: a turn started at 10 s
    // with the defaults sets 12.8, about 2 s after it ends.
    rotationTimer = now + rotationInterval + rotationDuration;
  }
}

engine::Routine EffectorAnimation_InverseGravity::Turn(float duration) {
  const float start = EffectorAnimation::Now();
  const float from = arrowContainer ? arrowContainer->localEulerAngles().z : 0.0f;
  for (;;) {
    // Checked again after each wait, since the container may have gone between frames.
    if (!arrowContainer) co_return;
    const float u = duration > 0 ? (EffectorAnimation::Now() - start) / duration : 2.0f;
    float z = from + 180.0f * engine::Mathf::Clamp01(Ease::InOutSine(u));
    // Wrapped only on the last pass, so the angle stays small over many turns without a jump
    // during the sweep.
    if (u > 1) z = engine::Mathf::Repeat(z, 360.0f);
    EffectorAnimation::SetAngle(arrowContainer.get(), z);
    if (u > 1) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace game
