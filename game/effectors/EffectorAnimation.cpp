/*
 * Serves the icon components in three steps: rest poses are read from transforms, the clock is
 * shaped into a swing, and the result is written back as local placement. It keeps no state of its
 * own.
 */
#include "game/effectors/EffectorAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/toolkit/Ease.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

EffectorAnimation::DeafultParams::DeafultParams(const engine::Transform* t) {
  if (!t) return;
  localPosition = Vector2(t->localPosition());
  localEulerAngles = Vector2(t->localEulerAngles());
  localScale = Vector2(t->localScale());
}

std::vector<EffectorAnimation::DeafultParams> EffectorAnimation::Capture(
    std::span<const engine::Ref<engine::Transform>> parts) {
  std::vector<DeafultParams> poses;
  poses.reserve(parts.size());
  // A null part still adds a default pose, which keeps later indexes aligned.
  for (const auto& part : parts) poses.emplace_back(part.get());
  return poses;
}

float EffectorAnimation::PingPong(float x) { return 1.0f - std::fabs(engine::Mathf::Repeat(x, 2.0f) - 1.0f); }

float EffectorAnimation::Wave(float t, float speed) {
  // At speed 1, t = 0 gives -1, t = 0.5 gives 0 and t = 1 gives +1.
  return 2.0f * engine::Mathf::Clamp01(Ease::InOutSine(PingPong(t * speed))) - 1.0f;
}

float EffectorAnimation::Now() { return engine::Time::time(); }

void EffectorAnimation::SetPosition(engine::Transform* part, Vector2 p) {
  if (part) part->SetLocalPosition(Vector3(p.x, p.y, 0));
}

void EffectorAnimation::SetAngle(engine::Transform* part, float z) {
  if (part) part->SetLocalEulerAngles(Vector3(0, 0, z));
}

}  // namespace game
