/*
 * Turns the clock into one light position s, then derives each arrow's alpha and scale from its
 * distance to s. Start must capture the rest scales first, since Update stops at the shorter of
 * the two lists.
 */
#include "game/effectors/EffectorAnimation_Impulse.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/VectorShape.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector3;

void EffectorAnimation_Impulse::Reflect(engine::TypeBuilder<EffectorAnimation_Impulse>& t) {
  t.Field("arrows", &EffectorAnimation_Impulse::arrows).MaxCount(64)
      .Field("renderers", &EffectorAnimation_Impulse::renderers).MaxCount(64)
      .Field("speed", &EffectorAnimation_Impulse::speed).Limits(-1000, 1000)
      .Field("offset", &EffectorAnimation_Impulse::offset).Limits(-1000, 1000);
}

float EffectorAnimation_Impulse::LightAt(float t) const {
  const float length = offset + 1.0f;
  // With speed 1 and offset 1 the length is 2: t = 0.5 gives s = 1.5, past three arrows, and t =
  // 1.5 gives s = 0.5, inside arrow 1.
  return engine::Mathf::Clamp(engine::Mathf::Repeat(-speed * t, length), 0.0f, length);
}

float EffectorAnimation_Impulse::AlphaOf(int i, float s) {
  const float third = static_cast<float>(i) / 3.0f;
  return third < s && s < static_cast<float>(i + 1) / 3.0f ? 1.0f : 0.5f;
}

float EffectorAnimation_Impulse::SwellOf(int i, float s) {
  // The swell reaches beyond the lit third: s = 0.4 adds about 0.056 to arrow 1 and 0.024 to arrow
  // 0.
  return Sys::Map(std::fabs(s - (static_cast<float>(i) / 3.0f + 0.1667f)), 0.0f, 0.3333f, 0.08f, 0.0f, true);
}

void EffectorAnimation_Impulse::Start() { arrowsDefault = EffectorAnimation::Capture(arrows); }

void EffectorAnimation_Impulse::Update() {
  const float s = LightAt(EffectorAnimation::Now());
  for (size_t i = 0; i < arrows.size() && i < arrowsDefault.size(); ++i) {
    const int index = static_cast<int>(i);
    // Done before the arrow check, so a shape still lights when its transform is missing.
    if (i < renderers.size() && renderers[i]) renderers[i]->color.a = AlphaOf(index, s);
    if (!arrows[i]) continue;
    // Both axes follow the rest scale's x, as the icon is drawn square.
    const float m = SwellOf(index, s);
    arrows[i]->SetLocalScale(Vector3(arrowsDefault[i].localScale.x + m, arrowsDefault[i].localScale.x + m, 1));
  }
}

}  // namespace game
