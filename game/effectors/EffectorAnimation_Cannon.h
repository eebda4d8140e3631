#pragma once
// EffectorAnimation_Cannon: the Cannon icon's idle animation. The two bars move apart and
// together along lines 12.5 degrees off the vertical (a = amp1 * S(speed1)), the ball on the
// muzzle bobs by b = amp2 * S(speed2) and the base by c = amp3 * S(speed3), with
// S(speed) = EffectorAnimation::Wave. Positions in the parent's local units.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_Cannon : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Cannon)
  using DeafultParams = EffectorAnimation::DeafultParams;

  /// The bars' common direction of travel (the right bar mirrors x).
  static constexpr engine::Vector2 kBarDirection{0.2169304f, -0.9761871f};

  engine::Ref<engine::Transform> leftBar;
  engine::Ref<engine::Transform> rightBar;
  engine::Ref<engine::Transform> center;
  engine::Ref<engine::Transform> ball;
  float speed1 = 1, speed2 = 1, speed3 = 1;
  float amp1 = 1, amp2 = 1, amp3 = 1;

  void Start() override;
  void Update() override;

 private:
  DeafultParams leftBarDefault, rightBarDefault, centerDefault, ballDefault;
};

}  // namespace game
