/*
 * Swings one part about its local z axis, straight from the frame clock.
 */
#include "game/effectors/EffectorAnimation_Drawning.h"

#include "engine/core/Transform.h"

namespace game {

void EffectorAnimation_Drawning::Reflect(engine::TypeBuilder<EffectorAnimation_Drawning>& t) {
  t.Field("anchor", &EffectorAnimation_Drawning::anchor)
      .Field("speed1", &EffectorAnimation_Drawning::speed1).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_Drawning::amp1).Limits(-1000, 1000);
}

void EffectorAnimation_Drawning::Start() { anchorDefault = DeafultParams(anchor.get()); }

void EffectorAnimation_Drawning::Update() {
  // The angle is absolute and centred on 0, whatever the rest angle: amp1 = 15 swings from -15 to
  // 15 degrees.
  EffectorAnimation::SetAngle(anchor.get(), amp1 * EffectorAnimation::Wave(EffectorAnimation::Now(), speed1));
}

}  // namespace game
