/*
 * Replaces the base class's turn and container setup so that each turn starts from 0 degrees and
 * none inherits the last one's angle.
 */
#include "game/effectors/EffectorAnimation_GravityReverse.h"

#include "engine/core/Transform.h"
#include "game/toolkit/Ease.h"

namespace game {

void EffectorAnimation_GravityReverse::Reflect(engine::TypeBuilder<EffectorAnimation_GravityReverse>&) {}

void EffectorAnimation_GravityReverse::PrepareContainer() { EffectorAnimation::SetAngle(arrowContainer.get(), 0); }

engine::Routine EffectorAnimation_GravityReverse::Turn(float duration) {
  const float start = EffectorAnimation::Now();
  for (;;) {
    if (!arrowContainer) co_return;
    // A zero duration gives u = 2, which avoids the division and ends the turn on its first pass.
    const float u = duration > 0 ? (EffectorAnimation::Now() - start) / duration : 2.0f;
    EffectorAnimation::SetAngle(arrowContainer.get(), u > 1 ? 0.0f : 180.0f * engine::Mathf::Clamp01(Ease::InOutQuad(u)));
    if (u > 1) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace game
