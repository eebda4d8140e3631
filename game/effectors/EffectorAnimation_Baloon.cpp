/*
 * Derives two swings from the frame clock and applies them to the balloon's parts. Start stores
 * the rest positions, and Update adds its offsets to those stored values, not to the current ones,
 * so nothing builds up from frame to frame. Start must therefore run before the first Update. The
 * arcs need no stored pose, as their angle is written outright.
 */
#include "game/effectors/EffectorAnimation_Baloon.h"

#include "engine/core/Transform.h"

namespace game {

using engine::Vector2;

void EffectorAnimation_Baloon::Reflect(engine::TypeBuilder<EffectorAnimation_Baloon>& t) {
  t.Field("leftArc", &EffectorAnimation_Baloon::leftArc)
      .Field("rightArc", &EffectorAnimation_Baloon::rightArc)
      .Field("rhombus", &EffectorAnimation_Baloon::rhombus)
      .Field("arrow1", &EffectorAnimation_Baloon::arrow1)
      .Field("arrow2", &EffectorAnimation_Baloon::arrow2)
      .Field("arrow3", &EffectorAnimation_Baloon::arrow3)
      .Field("speed1", &EffectorAnimation_Baloon::speed1).Limits(-1000, 1000)
      .Field("speed2", &EffectorAnimation_Baloon::speed2).Limits(-1000, 1000)
      .Field("speed3", &EffectorAnimation_Baloon::speed3).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_Baloon::amp1).Limits(-1000, 1000)
      .Field("amp2", &EffectorAnimation_Baloon::amp2).Limits(-1000, 1000)
      .Field("amp3", &EffectorAnimation_Baloon::amp3).Limits(-1000, 1000);
}

void EffectorAnimation_Baloon::Start() {
  rhombusDefault = DeafultParams(rhombus.get());
  arrow1Default = DeafultParams(arrow1.get());
  arrow2Default = DeafultParams(arrow2.get());
  arrow3Default = DeafultParams(arrow3.get());
}

void EffectorAnimation_Baloon::Update() {
  const float t = EffectorAnimation::Now();
  const float a = amp1 * EffectorAnimation::Wave(t, speed1);
  const float b = amp2 * EffectorAnimation::Wave(t, speed2);
  EffectorAnimation::SetAngle(leftArc.get(), a);
  EffectorAnimation::SetAngle(rightArc.get(), -a);
  // The knot reuses the arcs' swing to stay in step with them: with amp1 = 10, the arcs reach 10
  // degrees and the knot 0.2 units.
  EffectorAnimation::SetPosition(rhombus.get(), rhombusDefault.localPosition + Vector2(0, 0.02f * a));
  EffectorAnimation::SetPosition(arrow1.get(), arrow1Default.localPosition + Vector2(0, b));
  EffectorAnimation::SetPosition(arrow3.get(), arrow3Default.localPosition + Vector2(0, b));
  // The same b with its sign reversed: at b = 0.1 the middle arrow is 0.1 down while the outer two
  // are 0.1 up.
  EffectorAnimation::SetPosition(arrow2.get(), arrow2Default.localPosition - Vector2(0, b));
}

}  // namespace game
