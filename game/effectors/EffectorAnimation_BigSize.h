#pragma once
// EffectorAnimation_BigSize: the BigSize icon's idle animation, a pulse repeated every
// 1 / speed1 s: e = OutBack(clamp01(Repeat(t * speed1, 1))). Each arrow sits at half its rest
// distance from the centre and is pushed out along its current direction by e * amp1 (the
// curve overshoots a little). speed2 and amp2 are kept for the designers and move nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_BigSize : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_BigSize)
  using DeafultParams = EffectorAnimation::DeafultParams;

  std::vector<engine::Ref<engine::Transform>> arrows;
  float speed1 = 1, speed2 = 1;
  float amp1 = 1, amp2 = 1;

  void Start() override;
  void Update() override;

 private:
  std::vector<DeafultParams> arrowsDefault;
};

}  // namespace game
