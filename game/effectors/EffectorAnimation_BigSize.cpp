#include "game/effectors/EffectorAnimation_BigSize.h"

#include "engine/core/Transform.h"
#include "game/toolkit/Ease.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void EffectorAnimation_BigSize::Reflect(engine::TypeBuilder<EffectorAnimation_BigSize>& t) {
  t.Field("arrows", &EffectorAnimation_BigSize::arrows).MaxCount(64)
      .Field("speed1", &EffectorAnimation_BigSize::speed1).Limits(-1000, 1000)
      .Field("speed2", &EffectorAnimation_BigSize::speed2).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_BigSize::amp1).Limits(-1000, 1000)
      .Field("amp2", &EffectorAnimation_BigSize::amp2).Limits(-1000, 1000);
}

void EffectorAnimation_BigSize::Start() { arrowsDefault = EffectorAnimation::Capture(arrows); }

void EffectorAnimation_BigSize::Update() {
  const float t = EffectorAnimation::Now();
  const float e = Ease::OutBack(engine::Mathf::Clamp01(engine::Mathf::Repeat(t * speed1, 1.0f)));
  for (size_t i = 0; i < arrows.size() && i < arrowsDefault.size(); ++i) {
    engine::Transform* arrow = arrows[i].get();
    if (!arrow) continue;
    // The direction comes from where the arrow is now; it never leaves its ray, so this is the
    // rest direction (and zero for an arrow at the centre).
    const Vector3 p = arrow->localPosition();
    const float length = p.magnitude();
    const Vector2 dir = length > 0.00001f ? Vector2(p / length) : Vector2();
    EffectorAnimation::SetPosition(arrow, arrowsDefault[i].localPosition * 0.5f + dir * (e * amp1));
  }
}

}  // namespace game
