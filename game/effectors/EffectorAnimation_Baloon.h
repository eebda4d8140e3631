#pragma once
// EffectorAnimation_Baloon: the BaloonFlight icon's idle animation. The balloon's two arcs turn
// against each other by a = amp1 * S(speed1) degrees and its knot bobs by 0.02 a; the outer
// arrows bob by b = amp2 * S(speed2) and the middle one against them. speed3 and amp3 are kept
// for the designers and move nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_Baloon : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Baloon)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> leftArc;
  engine::Ref<engine::Transform> rightArc;
  engine::Ref<engine::Transform> rhombus;
  engine::Ref<engine::Transform> arrow1;
  engine::Ref<engine::Transform> arrow2;
  engine::Ref<engine::Transform> arrow3;
  float speed1 = 1, speed2 = 1, speed3 = 1;
  float amp1 = 1, amp2 = 1, amp3 = 1;

  void Start() override;
  void Update() override;

 private:
  DeafultParams rhombusDefault, arrow1Default, arrow2Default, arrow3Default;
};

}  // namespace game
