#pragma once
// EffectorAnimation_CancelAllEffects: the CancelAllEffects icon's idle animation: the icon rocks
// by amp1 * S(speed1) degrees and breathes, its scale swinging by amp2 * S(speed2) about the
// rest scale.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_CancelAllEffects : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_CancelAllEffects)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> icon;
  float speed1 = 1, speed2 = 1;
  float amp1 = 1, amp2 = 1;

  void Start() override;
  void Update() override;

 private:
  DeafultParams iconDefault;
};

}  // namespace game
