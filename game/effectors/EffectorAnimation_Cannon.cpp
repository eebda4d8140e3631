/*
 * Moves four parts on three independent swings, the two bars sharing the first. Start records the
 * rest positions and Update writes rest plus offset, so each frame's result depends only on the
 * clock and the fields. Start must come first, or the parts would swing about the origin.
 */
#include "game/effectors/EffectorAnimation_Cannon.h"

#include "engine/core/Transform.h"

namespace game {

using engine::Vector2;

void EffectorAnimation_Cannon::Reflect(engine::TypeBuilder<EffectorAnimation_Cannon>& t) {
  t.Field("leftBar", &EffectorAnimation_Cannon::leftBar)
      .Field("rightBar", &EffectorAnimation_Cannon::rightBar)
      .Field("center", &EffectorAnimation_Cannon::center)
      .Field("ball", &EffectorAnimation_Cannon::ball)
      .Field("speed1", &EffectorAnimation_Cannon::speed1).Limits(-1000, 1000)
      .Field("speed2", &EffectorAnimation_Cannon::speed2).Limits(-1000, 1000)
      .Field("speed3", &EffectorAnimation_Cannon::speed3).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_Cannon::amp1).Limits(-1000, 1000)
      .Field("amp2", &EffectorAnimation_Cannon::amp2).Limits(-1000, 1000)
      .Field("amp3", &EffectorAnimation_Cannon::amp3).Limits(-1000, 1000);
}

void EffectorAnimation_Cannon::Start() {
  leftBarDefault = DeafultParams(leftBar.get());
  rightBarDefault = DeafultParams(rightBar.get());
  centerDefault = DeafultParams(center.get());
  ballDefault = DeafultParams(ball.get());
}

void EffectorAnimation_Cannon::Update() {
  const float t = EffectorAnimation::Now();
  const float a = amp1 * EffectorAnimation::Wave(t, speed1);
  const float b = amp2 * EffectorAnimation::Wave(t, speed2);
  const float c = amp3 * EffectorAnimation::Wave(t, speed3);
  // kBarDirection has length 1, so a is the distance travelled along the slanted line.
  EffectorAnimation::SetPosition(leftBar.get(), leftBarDefault.localPosition + kBarDirection * a);
  // Only x changes sign for the right bar: a = 1 shifts the left bar by about (0.217, -0.976) and
  // the right by (-0.217, -0.976).
  EffectorAnimation::SetPosition(rightBar.get(),
                                 rightBarDefault.localPosition + Vector2(-kBarDirection.x, kBarDirection.y) * a);
  EffectorAnimation::SetPosition(ball.get(), ballDefault.localPosition + Vector2(0, b));
  EffectorAnimation::SetPosition(center.get(), centerDefault.localPosition + Vector2(0, c));
}

}  // namespace game
