#pragma once
// EffectorAnimation_Weghtless: the Weightless icon's idle animation: `icon` spins as the
// rotation icons do (EffectorAnimation_Rotation::AngleAt), steadily at speed1 degrees per
// second, its sense the sign of speed1. The angle is set in the world, so the spin looks the
// same however the player turned the effector.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_Weghtless : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Weghtless)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> icon;
  float speed1 = 1;

  void Start() override;
  void Update() override;

 private:
  DeafultParams iconDefault;
};

}  // namespace game
